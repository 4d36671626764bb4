// The browser over FTPS against vsftpd with a certificate of the tests' own authority, which
// the system does not trust: the window asks about it, showing what a person needs to decide,
// and each answer has its effect; a certificate that differs from the one trusted always is
// asked about as a warning.

#include <gtest/gtest.h>

#include "TCertificateTrust.h"
#include "TDialogScript.h"
#include "TFtpDirDriving.h"
#include "TFtpSession.h"
#include "TFtpTestServer.h"
#include "TTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <functional>

using testsupport::TBrowser;
using testsupport::TDialogScript;
using testsupport::TFtpTestServer;
using TAnswer = TMessageBox::TAnswer;
using TKind = TFtpTestServer::TKind;
using namespace Qt::StringLiterals;

namespace {

class TFormFtpDirTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TFtpTestServer::IsInstalled(TKind::Vsftpd))
            GTEST_SKIP() << "vsftpd not installed";
        TFtpTestServer::TOptions options;
        options.Protocol = TFtpProtocol::FtpsExplicit;
        FServer = std::make_unique<TFtpTestServer>(TKind::Vsftpd, options);
        FServer->PutFolder(u"html"_s);
    }

    // Opens a browser that uploads one page, answers the certificate question (if asked) with
    // `answer`, and does `work` in it once connected; the script keeps what was shown.
    void Run(TDialogScript& script, std::optional<TAnswer> answer, const QString& name,
             const std::function<void(TBrowser&)>& work = {}) {
        const QString source = FLocal.File(name);
        testsupport::WriteFile(source, name.toUtf8());
        if (answer)
            script.AnswerMessage(*answer);
        if (answer == TAnswer::No)
            script.AnswerMessage(TAnswer::Ok);  // the connection warning
        TBrowser browser(FServer->Config());
        browser.Form.AddUploadFile(FServer->RemoteHome() + u"/html"_s, source, name);
        ASSERT_TRUE(browser.ShowAndConnect(script));
        if (work)
            work(browser);
        Log = browser.Log()->toPlainText();
    }
    bool IsStored(const QString& name) const {
        return QFile::exists(FServer->Home() + u"/html/"_s + name);
    }

    // The certificates trusted always are kept in the settings folder: each test has its own,
    // since the test programs run side by side.
    testsupport::TScratchDir FSettings;
    testsupport::TScopedEnv FSettingsHome{"XDG_CONFIG_HOME", FSettings.Path()};
    testsupport::TScratchDir FLocal;
    std::unique_ptr<TFtpTestServer> FServer;
    QString Log;
};

}  // namespace

TEST_F(TFormFtpDirTlsTest, CertificateQuestionAnsweredEachWay) {
    {
        TDialogScript script;
        Run(script, TAnswer::No, u"refused.html"_s);
        ASSERT_EQ(script.Messages.size(), 2u);
        const TMessageBox::TRequest& asked = script.Messages[0];
        EXPECT_EQ(asked.Kind, TMessageBox::TKind::Confirmation);
        EXPECT_EQ(asked.Buttons, TMessageBox::TButtons::TrustOnceAlwaysNo);
        for (const QString& part :
             {u"このサーバーの証明書は信頼されていません。"_s,
              u"サーバー: 127.0.0.1:"_s + QString::number(FServer->Port()), u"発行先: "_s,
              u"発行者: "_s, u"有効期間: "_s, u"SHA-256: "_s})
            EXPECT_TRUE(asked.Text.contains(part)) << part.toStdString();
        EXPECT_TRUE(script.Messages[1].Text.startsWith(u"接続できませんでした。\n"));
        EXPECT_FALSE(IsStored(u"refused.html"_s));
    }
    for (const char* name : {"once-1.html", "once-2.html"}) {
        TDialogScript script;
        Run(script, TAnswer::TrustOnce, QString::fromLatin1(name));
        EXPECT_EQ(script.Messages.size(), 1u) << name;
        EXPECT_TRUE(IsStored(QString::fromLatin1(name))) << Log.toStdString();
    }
    {
        TDialogScript script;
        Run(script, TAnswer::TrustAlways, u"always.html"_s);
        EXPECT_TRUE(IsStored(u"always.html"_s));
    }
    {
        // Trusted from now on: browsing over TLS asks nothing.
        TDialogScript script;
        Run(script, std::nullopt, u"trusted.html"_s, [&](TBrowser& browser) {
            browser.Click("BtnDirMoveUp");
            EXPECT_EQ(browser.History()->currentText(), FServer->RemoteHome());
            browser.DoubleClick(u"html"_s);
            EXPECT_EQ(browser.History()->currentText(), FServer->RemoteHome() + u"/html"_s);
            EXPECT_TRUE(browser.Names().contains(u"trusted.html"_s));
        });
        EXPECT_TRUE(script.Messages.empty()) << script.MessageTexts().join(u'|').toStdString();
        EXPECT_TRUE(IsStored(u"trusted.html"_s));
    }
}

TEST_F(TFormFtpDirTlsTest, ChangedCertificateIsAWarning) {
    TCertificateTrustStore(TFtpSession::DefaultTrustStoreFile())
        .Remember(u"127.0.0.1"_s, FServer->Port(), u"00:11:22"_s);
    TDialogScript script;
    Run(script, TAnswer::No, u"changed.html"_s);
    ASSERT_FALSE(script.Messages.empty());
    EXPECT_EQ(script.Messages[0].Kind, TMessageBox::TKind::Warning);
    EXPECT_EQ(script.Messages[0].Caption, u"警告");
    EXPECT_TRUE(script.Messages[0].Text.startsWith(
        u"このサーバーの証明書は、以前に信頼した証明書と違います。"));
    EXPECT_FALSE(IsStored(u"changed.html"_s));
}
