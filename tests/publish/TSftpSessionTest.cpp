// The FTP session over SFTP against OpenSSH's sshd: the same queue and browser commands as
// over FTP, the host key and passphrase questions through the dialogue, and a connection lost
// in the middle of a file.

#include "TError.h"
#include "TFtpSession.h"
#include "TScriptedDialogue.h"
#include "TSshServerTest.h"
#include "TSshTestServer.h"
#include "TTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

using testsupport::TScriptedDialogue;
using testsupport::TSshTestServer;
using TAnswer = TFtpSessionDialogue::TAnswer;
using namespace Qt::StringLiterals;

namespace {

constexpr int TimeoutMs = 5000;

class TSftpSessionTest : public testsupport::TSshServerTest {
protected:
    void SetUp() override {
        TSshServerTest::SetUp();
        if (IsSkipped())
            return;
        QDir(FServer->Home()).mkpath(u"画像"_s);
        FSession.SetFtpConfig(FServer->Config());
    }
    QString KeyFile() const { return FServer->SshFolder() + u"/id_ed25519"_s; }
    QString Remote(const QString& relative) const { return FServer->Home() + u'/' + relative; }
    // A local file to send, holding its own name.
    void Queue(const QString& remoteDir, const QString& name) {
        const QString path = FLocal.File(name);
        testsupport::WriteFile(path, name.toUtf8());
        FSession.AddUploadFile(remoteDir, path, name);
    }

    testsupport::TScratchDir FLocal;
    TScriptedDialogue FDialogue;
    TFtpSession FSession{FDialogue, TimeoutMs};
};

TEST_F(TSftpSessionTest, QueueAndBrowserWorkAsOverFtp) {
    FServer->TrustHostKey(true);
    FServer->AddAuthorizedKey(KeyFile());
    testsupport::WriteFile(Remote(u"既存.html"_s), "old");
    Queue(FServer->Home(), u"索引.html"_s);
    Queue(u"画像"_s, u"写真.jpg"_s);
    Queue(FServer->Home(), u"既存.html"_s);
    FDialogue.OverwriteAnswers = {TAnswer::Yes};
    FSession.ConnectOnIdle();
    ASSERT_TRUE(FSession.IsConnected()) << FDialogue.Questions.join(u'|').toStdString();
    EXPECT_EQ(testsupport::ReadFile(Remote(u"索引.html"_s)), u"索引.html"_s.toUtf8());
    EXPECT_EQ(testsupport::ReadFile(Remote(u"画像/写真.jpg"_s)), u"写真.jpg"_s.toUtf8());
    EXPECT_EQ(testsupport::ReadFile(Remote(u"既存.html"_s)), u"既存.html"_s.toUtf8());
    EXPECT_EQ(FDialogue.LogLines.filter(u"をアップロードしました。"_s).size(), 3);

    // Folders first, then the files; the queue ended in the home folder.
    const QString home = QFileInfo(FServer->Home()).canonicalFilePath();
    EXPECT_EQ(FSession.CurrentFolder(), home);
    ASSERT_EQ(FSession.Items().size(), 3u);
    EXPECT_EQ(FSession.Items()[0].FileName, u"画像");
    EXPECT_TRUE(FSession.Items()[0].IsDir);
    EXPECT_TRUE(FSession.Items()[0].Attribute.startsWith(u'd'));

    FSession.EnterFolder(0);
    EXPECT_EQ(FSession.CurrentFolder(), home + u"/画像"_s);
    ASSERT_EQ(FSession.Items().size(), 1u);
    EXPECT_EQ(FSession.Items()[0].FileName, u"写真.jpg");
    FDialogue.FolderAnswers = {TAnswer::Yes};
    FSession.SetImageFolder();
    EXPECT_EQ(FSession.FtpConfig().DirImage, home + u"/画像"_s);
    FSession.MoveUp();
    EXPECT_EQ(FSession.CurrentFolder(), home);
    FSession.ChooseHistory(FSession.History().indexOf(home + u"/画像"_s));
    EXPECT_EQ(FSession.CurrentFolder(), home + u"/画像"_s);
}

// known_hosts without the key (answered no or yes) or with another key for the host.
struct THostKeyCase {
    const char* Name;
    bool OtherKeyKnown;
    std::deque<bool> Answers;
    bool Stored;
    const char* Warning;  // the start of the connection warning; empty: none
};

TEST_F(TSftpSessionTest, HostKeysAreAskedAboutOrRefused) {
    const THostKeyCase cases[] = {
        {"unknown, refused", false, {false}, false, "接続できませんでした。\n127.0.0.1:"},
        {"unknown, trusted", false, {true}, true, ""},
        {"changed", true, {}, false, "接続できませんでした。\n警告: "},
    };
    FServer->AddAuthorizedKey(KeyFile());
    for (const THostKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(FServer->SshFolder() + u"/known_hosts"_s);
        QFile::remove(Remote(u"索引.html"_s));
        if (c.OtherKeyKnown)
            FServer->TrustOtherHostKey();
        TScriptedDialogue dialogue;
        dialogue.HostKeyAnswers = c.Answers;
        TFtpSession session(dialogue, TimeoutMs);
        session.SetFtpConfig(FServer->Config());
        const QString page = FLocal.File(u"索引.html"_s);
        testsupport::WriteFile(page, "page");
        session.AddUploadFile(FServer->Home(), page, u"索引.html"_s);
        session.ConnectOnIdle();
        EXPECT_EQ(session.IsConnected(), c.Stored);
        EXPECT_EQ(QFile::exists(Remote(u"索引.html"_s)), c.Stored);
        EXPECT_EQ(dialogue.HostKeys.size(), c.Answers.size());
        const QString warning = dialogue.Questions.filter(u"接続できませんでした"_s).join(u'|');
        if (*c.Warning)
            EXPECT_TRUE(warning.startsWith(QString::fromUtf8(c.Warning))) << warning.toStdString();
        else
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    }
}

TEST_F(TSftpSessionTest, PassphraseIsAskedThroughTheDialogue) {
    FServer->TrustHostKey(false);
    FServer->AddAuthorizedKey(KeyFile(), u"合言葉"_s);
    FDialogue.Passphrases = {u"合言葉"_s};
    Queue(FServer->Home(), u"索引.html"_s);
    FSession.ConnectOnIdle();
    EXPECT_TRUE(FSession.IsConnected());
    EXPECT_TRUE(QFile::exists(Remote(u"索引.html"_s)));
    EXPECT_EQ(FDialogue.Questions.filter(KeyFile()).size(), 1);
}

// The file being sent fails with the error prompt, which decides whether the queue goes on;
// the files after it fail too, as the connection is gone.
TEST_F(TSftpSessionTest, LostConnectionIsAnErrorOfTheFileBeingSent) {
    FServer->TrustHostKey(false);
    FServer->AddAuthorizedKey(KeyFile());
    QFile big(FLocal.File(u"big.bin"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(64LL * 1024 * 1024));
    big.close();
    FSession.AddUploadFile(FServer->Home(), big.fileName(), u"大きい.bin"_s);
    Queue(FServer->Home(), u"索引.html"_s);
    Queue(FServer->Home(), u"後.html"_s);
    FDialogue.OnProgress = [&](const QString&, qint64 sent, qint64) {
        if (sent >= 1024 * 1024)
            FServer->Kill();
    };
    FDialogue.ErrorAnswers = {TAnswer::Yes, TAnswer::No};
    EXPECT_THROW(FSession.ConnectOnIdle(), TError);  // the final listing cannot be made
    const QStringList prompts = FDialogue.Questions.filter(u"エラーが発生しました。"_s);
    ASSERT_EQ(prompts.size(), 2) << FDialogue.Questions.join(u'|').toStdString();
    EXPECT_TRUE(prompts[0].contains(u"大きい.bin"_s)) << prompts[0].toStdString();
    EXPECT_TRUE(prompts[0].contains(u"接続が切れました"_s)) << prompts[0].toStdString();
    EXPECT_TRUE(prompts[1].contains(u"接続していません"_s)) << prompts[1].toStdString();
    EXPECT_FALSE(QFile::exists(Remote(u"後.html"_s)));
}

}  // namespace
