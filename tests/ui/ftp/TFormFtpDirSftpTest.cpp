// The browser over SFTP against OpenSSH's sshd: the same listing, folders, settings and queue
// as over FTP, the preview's upload commands, the question about a host key known_hosts does not
// list, and the masked passphrase of a key file.

#include <gtest/gtest.h>

#include "TCodePage.h"
#include "TDialogScript.h"
#include "TFtpDirDriving.h"
#include "TSshServerTest.h"
#include "TSshTestServer.h"
#include "TTestSupport.h"
#include "UnitFormHtmlPreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

using testsupport::TBrowser;
using testsupport::TBrowserSeen;
using testsupport::TDialogScript;
using testsupport::TSshTestServer;
using TAnswer = TMessageBox::TAnswer;
using namespace Qt::StringLiterals;

namespace {

class TFormFtpDirSftpTest : public testsupport::TSshServerTest {
protected:
    void SetUp() override {
        TSshServerTest::SetUp();
        if (IsSkipped())
            return;
        QDir(FServer->Home()).mkpath(u"画像"_s);
        FHome = QFileInfo(FServer->Home()).canonicalFilePath();
    }
    QString Source(const QString& name) {
        const QString path = FLocal.File(name);
        testsupport::WriteFile(path, name.toUtf8());
        return path;
    }
    bool IsStored(const QString& relative) const {
        return QFile::exists(FServer->Home() + u'/' + relative);
    }
    QString KnownHosts() const { return FServer->SshFolder() + u"/known_hosts"_s; }

    testsupport::TScratchDir FLocal;
    QString FHome;  // as the server names it
};

}  // namespace

TEST_F(TFormFtpDirSftpTest, ListsEntersSetsFoldersAndUploads) {
    FServer->TrustHostKey(true);
    FServer->AddAuthorizedKey(FServer->SshFolder() + u"/id_ed25519"_s);
    TDialogScript script;
    TFtpConfig config = FServer->Config();
    TBrowser browser(config);
    browser.Form.AddUploadFile(FHome, Source(u"索引.html"_s), u"索引.html"_s);
    ASSERT_TRUE(browser.ShowAndConnect(script));
    EXPECT_TRUE(script.Messages.empty()) << script.MessageTexts().join(u'|').toStdString();
    EXPECT_TRUE(IsStored(u"索引.html"_s));
    EXPECT_EQ(browser.Names(), (QStringList{u"画像"_s, u"索引.html"_s}));
    EXPECT_EQ(browser.History()->currentText(), FHome);

    browser.DoubleClick(u"画像"_s);
    EXPECT_EQ(browser.History()->currentText(), FHome + u"/画像"_s);
    EXPECT_TRUE(browser.Names().isEmpty());
    script.AnswerMessage(TAnswer::Yes);
    browser.Click("BtnDirImage");
    browser.Click("BtnDirMoveUp");
    EXPECT_EQ(browser.History()->currentText(), FHome);
    script.AnswerMessage(TAnswer::Yes);
    browser.Click("BtnDirHtml");
    EXPECT_EQ(browser.Config.DirHtml, FHome);
    EXPECT_EQ(browser.Config.DirImage, FHome + u"/画像"_s);
    EXPECT_TRUE(browser.Log()->toPlainText().contains(u"鍵 id_ed25519 でログインしました。"_s));
}

// The key question shows the type and fingerprint; yes records the key and connects, no
// ends with the connection warning and nothing stored or recorded.
TEST_F(TFormFtpDirSftpTest, UnknownHostKeyAndPassphraseAreAsked) {
    FServer->AddAuthorizedKey(FServer->SshFolder() + u"/id_ed25519"_s, u"合言葉"_s);
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        TDialogScript script;
        script.AnswerMessage(answer);
        if (answer == TAnswer::No)
            script.AnswerMessage(TAnswer::Ok);  // the connection warning
        else
            script.AnswerInput(u"合言葉"_s);
        TBrowser browser(FServer->Config());
        browser.Form.AddUploadFile(FHome, Source(u"索引.html"_s), u"索引.html"_s);
        ASSERT_TRUE(browser.ShowAndConnect(script));

        ASSERT_FALSE(script.Messages.empty());
        EXPECT_EQ(script.Messages[0].Kind, TMessageBox::TKind::Confirmation);
        const QString& asked = script.Messages[0].Text;
        EXPECT_TRUE(asked.contains(u"127.0.0.1:%1"_s.arg(FServer->Port()))) << asked.toStdString();
        EXPECT_TRUE(asked.contains(u"鍵の種類: ssh-ed25519\n指紋: "_s +
                                   FServer->HostKeyFingerprint().section(u' ', 1)))
            << asked.toStdString();
        EXPECT_EQ(IsStored(u"索引.html"_s), answer == TAnswer::Yes);
        EXPECT_EQ(QFileInfo::exists(KnownHosts()), answer == TAnswer::Yes);
        if (answer == TAnswer::Yes) {
            ASSERT_EQ(script.Inputs.size(), 1u);
            EXPECT_TRUE(script.Inputs[0].Masked);
            EXPECT_TRUE(script.Inputs[0].Prompt.contains(u"id_ed25519"_s));
        } else {
            ASSERT_EQ(script.Messages.size(), 2u);
            EXPECT_TRUE(script.Messages[1].Text.startsWith(u"接続できませんでした。\n"));
        }
    }
}

TEST_F(TFormFtpDirSftpTest, ChangedHostKeyIsAWarningOnly) {
    FServer->TrustOtherHostKey();
    FServer->AddAuthorizedKey(FServer->SshFolder() + u"/id_ed25519"_s);
    TDialogScript script;
    script.AnswerMessage(TAnswer::Ok);
    TBrowser browser(FServer->Config());
    browser.Form.AddUploadFile(FHome, Source(u"索引.html"_s), u"索引.html"_s);
    ASSERT_TRUE(browser.ShowAndConnect(script));
    ASSERT_EQ(script.Messages.size(), 1u);
    EXPECT_EQ(script.Messages[0].Kind, TMessageBox::TKind::Warning);
    EXPECT_TRUE(script.Messages[0].Text.contains(u"警告: "_s));
    EXPECT_TRUE(script.Messages[0].Text.contains(FServer->HostKeyFingerprint()));
    EXPECT_FALSE(IsStored(u"索引.html"_s));
}

// The preview window's "FTPアップロード(&U)" commands reach an SFTP server the same way.
TEST_F(TFormFtpDirSftpTest, PreviewUploadsThePageAndItsPictures) {
    FServer->TrustHostKey(false);
    FServer->AddAuthorizedKey(FServer->SshFolder() + u"/id_ed25519"_s);
    QDir(FServer->Home()).mkpath(u"html"_s);
    const QString picture = Source(u"写真.jpg"_s);
    TFtpConfig config = FServer->Config();
    config.DirHtml = FHome + u"/html"_s;
    config.DirImage = FHome + u"/画像"_s;
    TDialogScript script;
    TFormHtmlPreview preview(nullptr);
    const QString page = u"<p>日本語①</p>\r\n"_s;
    preview.SetHtml(page, TCodePage::ShiftJis);
    preview.SetImageFiles({picture});
    preview.SetFtpConfig(config);

    TBrowserSeen pageRun;
    script.AnswerInput(u"索引.html"_s);
    script.AnswerDialog(WorkBrowser(script, pageRun));
    preview.findChild<QPushButton*>(u"BtnHtmlUpload2"_s)->click();
    EXPECT_EQ(testsupport::ReadFile(FServer->Home() + u"/html/索引.html"_s),
              TCodePage::Encode(page, TCodePage::ShiftJis));
    EXPECT_EQ(pageRun.Path, FHome + u"/html"_s);

    TBrowserSeen pictureRun;
    script.AnswerDialog(WorkBrowser(script, pictureRun));
    preview.findChild<QPushButton*>(u"BtnImageUpload"_s)->click();
    EXPECT_EQ(testsupport::ReadFile(FServer->Home() + u"/画像/写真.jpg"_s), u"写真.jpg"_s.toUtf8());
    EXPECT_EQ(pictureRun.Path, FHome + u"/画像"_s);
    EXPECT_TRUE(script.Messages.empty()) << script.MessageTexts().join(u'|').toStdString();
}
