// The SFTP client against OpenSSH's sshd: host keys checked against the test's known_hosts,
// logins with key files, the agent and passwords, folders and listings with Japanese names,
// a large store with its progress, and a stop from another thread.

#include "TError.h"
#include "TFtpTestServer.h"
#include "TProftpdSftpServer.h"
#include "TSftpClient.h"
#include "TSshAgent.h"
#include "TSshServerTest.h"
#include "TSshTestServer.h"
#include "TTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>

using testsupport::TSshTestServer;
using namespace Qt::StringLiterals;
using testsupport::ErrorOf;

namespace {

constexpr int TimeoutMs = 5000;

// A server with a client home of its own (HOME) and no agent, unless a test gives one.
class TSftpClientTest : public testsupport::TSshServerTest {
protected:
    void SetUp() override {
        TSshServerTest::SetUp();
        if (IsSkipped())
            return;
        FClient.SetStatusHandler([this](const QString& text) { FStatus << text; });
        FClient.SetHostKeyHandler([this](const THostKeyQuestion& question) {
            FHostKeyQuestions << question;
            return FTrustAnswer;
        });
    }
    QString KeyFile(const QString& name) const { return FServer->SshFolder() + u'/' + name; }
    QString KnownHosts() const { return KeyFile(u"known_hosts"_s); }
    // Trusted host, default key file: the usual way in.
    void ConnectWithKey() {
        FServer->TrustHostKey(true);
        FServer->AddAuthorizedKey(KeyFile(u"id_ed25519"_s));
        FClient.Connect(FServer->Login());
    }
    QString Status() const { return FStatus.join(u'|'); }

    TSftpClient FClient{TimeoutMs};
    QStringList FStatus;
    QList<THostKeyQuestion> FHostKeyQuestions;
    bool FTrustAnswer = false;
    testsupport::TScratchDir FLocal;
};

TEST_F(TSftpClientTest, BrowsesAndStoresUnderJapaneseNames) {
    ConnectWithKey();
    ASSERT_TRUE(FClient.IsConnected());
    const QString home = QFileInfo(FServer->Home()).canonicalFilePath();
    EXPECT_EQ(FClient.Pwd(), home);
    QDir(FServer->Home()).mkpath(u"写真/古い"_s);
    testsupport::WriteFile(FServer->Home() + u"/表紙.html"_s, "<p>x</p>");

    const QList<TFtpListEntry> top = FClient.List();
    ASSERT_EQ(top.size(), 2);
    const auto folder = std::find_if(top.begin(), top.end(),
                                     [](const TFtpListEntry& e) { return e.Name == u"写真"; });
    ASSERT_NE(folder, top.end());
    EXPECT_TRUE(folder->IsDir);
    EXPECT_TRUE(folder->Permissions.startsWith(u"drwx")) << folder->Permissions.toStdString();
    const auto page = std::find_if(top.begin(), top.end(),
                                   [](const TFtpListEntry& e) { return e.Name == u"表紙.html"; });
    ASSERT_NE(page, top.end());
    EXPECT_FALSE(page->IsDir);
    EXPECT_EQ(page->Size, 8);
    EXPECT_EQ(page->Permissions.size(), 10);
    EXPECT_LE(qAbs(page->ModifiedAt.secsTo(QDateTime::currentDateTime())), 120);

    FClient.Cwd(u"写真"_s);
    EXPECT_EQ(FClient.Pwd(), home + u"/写真"_s);
    const QByteArray bytes = "\r\n\0binary\xff"_ba;
    testsupport::WriteFile(FLocal.File(u"local.jpg"_s), bytes);
    FClient.Store(FLocal.File(u"local.jpg"_s), u"犬.jpg"_s);
    EXPECT_EQ(testsupport::ReadFile(FServer->Home() + u"/写真/犬.jpg"_s), bytes);
    FClient.Store(FLocal.File(u"local.jpg"_s), QString());
    EXPECT_TRUE(QFileInfo::exists(FServer->Home() + u"/写真/local.jpg"_s));
    FClient.Cwd(u"古い"_s);
    FClient.Cdup();
    FClient.Cdup();
    EXPECT_EQ(FClient.Pwd(), home);
    FClient.Cwd(home + u"/写真/古い"_s);
    EXPECT_TRUE(FClient.List().isEmpty());

    // A file is not a folder, a missing folder is an error; neither moves the client.
    EXPECT_FALSE(ErrorOf([&] { FClient.Cwd(home + u"/表紙.html"_s); }).isEmpty());
    EXPECT_TRUE(ErrorOf([&] { FClient.Cwd(u"無い"_s); }).contains(u"無い"));
    EXPECT_EQ(FClient.Pwd(), home + u"/写真/古い"_s);
    EXPECT_TRUE(FClient.IsConnected());
}

TEST_F(TSftpClientTest, KnownHostKeysPassPlainAndHashed) {
    for (const bool hashed : {false, true}) {
        SCOPED_TRACE(hashed);
        QFile::remove(KnownHosts());
        FServer->TrustHostKey(hashed);
        FServer->AddAuthorizedKey(KeyFile(u"id_ed25519"_s));
        FClient.Connect(FServer->Login());
        EXPECT_TRUE(FClient.IsConnected());
        EXPECT_TRUE(FHostKeyQuestions.isEmpty());
        FClient.Disconnect();
    }
}

// Refused: nothing recorded, no login. Trusted: recorded, and the next connection asks
// nothing.
TEST_F(TSftpClientTest, UnknownHostKeyIsAskedAndRecordedOnlyOnYes) {
    FServer->AddAuthorizedKey(KeyFile(u"id_ed25519"_s));
    const QString refusal = ErrorOf([&] { FClient.Connect(FServer->Login()); });
    EXPECT_TRUE(refusal.contains(u"信頼されなかった")) << refusal.toStdString();
    EXPECT_FALSE(FClient.IsConnected());
    ASSERT_EQ(FHostKeyQuestions.size(), 1);
    EXPECT_EQ(FHostKeyQuestions[0].Host, u"127.0.0.1");
    EXPECT_EQ(FHostKeyQuestions[0].Port, FServer->Port());
    EXPECT_EQ(FHostKeyQuestions[0].KeyType + u' ' + FHostKeyQuestions[0].Sha256,
              FServer->HostKeyFingerprint());
    EXPECT_FALSE(QFileInfo::exists(KnownHosts()));

    FTrustAnswer = true;
    FClient.Connect(FServer->Login());
    EXPECT_TRUE(FClient.IsConnected());
    EXPECT_TRUE(testsupport::ReadFile(KnownHosts())
                    .startsWith(u"[127.0.0.1]:%1 ssh-ed25519 "_s.arg(FServer->Port()).toUtf8()));
    FClient.Disconnect();
    FTrustAnswer = false;
    FClient.Connect(FServer->Login());
    EXPECT_TRUE(FClient.IsConnected());
    EXPECT_EQ(FHostKeyQuestions.size(), 2);
}

TEST_F(TSftpClientTest, ChangedHostKeyEndsTheConnectionWithBothFingerprints) {
    FServer->TrustOtherHostKey();
    FServer->AddAuthorizedKey(KeyFile(u"id_ed25519"_s));
    const QByteArray known = testsupport::ReadFile(KnownHosts());
    FTrustAnswer = true;  // never asked: a changed key cannot be accepted by answering
    const QString warning = ErrorOf([&] { FClient.Connect(FServer->Login()); });
    EXPECT_TRUE(warning.startsWith(u"警告"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(FServer->HostKeyFingerprint())) << warning.toStdString();
    const qsizetype recorded = warning.indexOf(u"記録されている鍵:\n  ssh-ed25519 SHA256:"_s);
    EXPECT_GE(recorded, 0) << warning.toStdString();
    EXPECT_TRUE(FHostKeyQuestions.isEmpty());
    EXPECT_FALSE(FClient.IsConnected());
    EXPECT_EQ(testsupport::ReadFile(KnownHosts()), known);
}

// Which default key file holds the key, its passphrase and the answers given to the question.
struct TKeyCase {
    const char* File;
    const char* Passphrase;
    std::deque<std::optional<QString>> Answers;
    bool LogsIn;
    int Asked;
};

TEST_F(TSftpClientTest, DefaultKeyFilesWithAndWithoutPassphrase) {
    const TKeyCase cases[] = {
        {"id_ed25519", "", {}, true, 0},
        {"id_ecdsa", "合言葉", {u"合言葉"_s}, true, 1},
        {"id_rsa", "pass", {u"wrong"_s, u"pass"_s}, true, 2},
        {"id_rsa", "pass", {std::nullopt}, false, 1},
        {"id_ed25519", "pass", {u"x"_s, u"y"_s, u"z"_s}, false, 3},
    };
    FServer->TrustHostKey(false);
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.File);
        for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
            QFile::remove(KeyFile(QLatin1String(name)));
            QFile::remove(KeyFile(QLatin1String(name) + u".pub"_s));
        }
        FServer->AddAuthorizedKey(KeyFile(QLatin1String(c.File)), QString::fromUtf8(c.Passphrase));
        std::deque<std::optional<QString>> answers = c.Answers;
        int asked = 0;
        FClient.SetPassphraseHandler([&](const QString& file) {
            EXPECT_EQ(file, KeyFile(QLatin1String(c.File)));
            ++asked;
            std::optional<QString> answer = answers.empty() ? std::nullopt : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        });
        FStatus.clear();
        const QString error = ErrorOf([&] { FClient.Connect(FServer->Login()); });
        EXPECT_EQ(FClient.IsConnected(), c.LogsIn) << error.toStdString();
        EXPECT_EQ(asked, c.Asked);
        if (!c.LogsIn) {
            EXPECT_TRUE(error.contains(u"鍵 "_s + QLatin1String(c.File))) << error.toStdString();
            EXPECT_TRUE(error.contains(u"パスワード: 設定されていません"_s)) << error.toStdString();
        }
        FClient.Disconnect();
    }
}

TEST_F(TSftpClientTest, AgentKeysComeFirst) {
    FServer->TrustHostKey(false);
    testsupport::TSshAgent agent;
    const QString outside = FLocal.File(u"agent_key"_s);
    FServer->AddAuthorizedKey(outside);
    agent.Add(outside);
    const testsupport::TScopedEnv socket("SSH_AUTH_SOCK", agent.Socket());
    FClient.Connect(FServer->Login());
    EXPECT_TRUE(FClient.IsConnected());
    EXPECT_TRUE(Status().contains(u"エージェントの鍵でログインしました"_s))
        << Status().toStdString();
}

// No key the server takes: the password is tried, and every failed method is named.
TEST_F(TSftpClientTest, WrongPasswordNamesEveryMethodTried) {
    FServer->TrustHostKey(false);
    FServer->AddAuthorizedKey(FLocal.File(u"not_offered"_s));
    testsupport::MakeSshKey(KeyFile(u"id_ed25519"_s));  // a key the server does not know
    TFtpLogin login = FServer->Login();
    login.Password = u"間違い"_s;
    const QString error = ErrorOf([&] { FClient.Connect(login); });
    EXPECT_TRUE(error.startsWith(u"ログインできませんでした。"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"鍵 id_ed25519: サーバーに受け付けられませんでした。"_s))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u"パスワード: ユーザー名かパスワードが違います。"_s))
        << error.toStdString();
    EXPECT_TRUE(Status().contains(u"鍵 id_ed25519"_s));
    EXPECT_FALSE(FClient.IsConnected());
}

// A server that asks for passwords only through keyboard-interactive (PAM): the password is the
// answer, and its refusal is named like the password method's.
TEST(TSftpClientInteractiveTest, KeyboardInteractiveIsAnsweredWithThePassword) {
    if (!TSshTestServer::IsInstalled())
        GTEST_SKIP() << "sshd not installed";
    TSshTestServer server(TSshTestServer::TPasswords::KeyboardInteractive);
    const testsupport::TSshClientHome clientHome(server.ClientHome());
    server.TrustHostKey(false);
    TSftpClient client(TimeoutMs);
    TFtpLogin login = server.Login();
    login.Password = u"間違い"_s;
    const QString error = ErrorOf([&] { client.Connect(login); });
    EXPECT_TRUE(error.contains(u"パスワード(キーボード対話): ユーザー名かパスワードが違います。"_s))
        << error.toStdString();
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(TSftpClientTest, LargeStoreReportsProgressUpToItsSize) {
    ConnectWithKey();
    constexpr qint64 Size = 50LL * 1024 * 1024;
    QFile file(FLocal.File(u"big.bin"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(Size));
    file.close();
    qint64 last = -1;
    qint64 reports = 0;
    bool increasing = true;
    FClient.SetProgressHandler([&](qint64 sent, qint64 total) {
        EXPECT_EQ(total, Size);
        increasing = increasing && sent > last;
        last = sent;
        ++reports;
    });
    FClient.Store(file.fileName(), u"大きい.bin"_s);
    EXPECT_EQ(last, Size);
    EXPECT_TRUE(increasing);
    EXPECT_GT(reports, 1);
    EXPECT_EQ(QFileInfo(FServer->Home() + u"/大きい.bin"_s).size(), Size);
}

TEST_F(TSftpClientTest, StopFromAnotherThreadEndsAStore) {
    ConnectWithKey();
    QFile file(FLocal.File(u"big.bin"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(200LL * 1024 * 1024));
    file.close();
    std::atomic<bool> started = false;
    FClient.SetProgressHandler([&](qint64 sent, qint64) {
        if (sent >= 1024 * 1024)
            started = true;
    });
    std::thread stopper([&] {
        const QDeadlineTimer limit(20000);
        while (!started && !limit.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FClient.RequestAbort();
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(FClient.Store(file.fileName(), u"途中.bin"_s), TFtpAborted);
    stopper.join();
    EXPECT_TRUE(started);
    EXPECT_LT(timer.elapsed(), 20000);  // only catches a hang
    EXPECT_FALSE(FClient.IsConnected());
    EXPECT_LT(QFileInfo(FServer->Home() + u"/途中.bin"_s).size(), 200LL * 1024 * 1024);
}

// A server that takes the connection and never says a word: a stop ends the wait for its
// greeting long before the time-out.
TEST(TSftpClientStopTest, StopWhileWaitingForASilentServer) {
    testsupport::EnsureCoreApplication();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TSftpClient client(60000);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.RequestAbort();
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(client.Connect({u"127.0.0.1"_s, u"x"_s, QString(), silent.serverPort(), false,
                                 TFtpProtocol::Sftp}),
                 TFtpAborted);
    stopper.join();
    EXPECT_LT(timer.elapsed(), 30000);  // only catches a wait for the whole time-out
    EXPECT_FALSE(client.IsConnected());
}

// Password logins on ProFTPD's SFTP module, whose virtual user has no system account.
TEST(TSftpClientPasswordTest, OnlyTheRightPasswordLogsIn) {
    if (!testsupport::TProftpdSftpServer::IsAvailable())
        GTEST_SKIP() << "ProFTPD cannot be unpacked or run here";
    testsupport::TProftpdSftpServer server;
    const testsupport::TScratchDir client;
    const testsupport::TSshClientHome clientHome(client.Path());
    QDir().mkpath(client.File(u".ssh"_s));
    testsupport::RecordKnownHost(client.File(u".ssh/known_hosts"_s), server.Port(),
                                 server.HostPublicKey(), false);
    const struct {
        QString Password;
        const char* Said;  // in the error; empty: logs in
    } cases[] = {
        {server.Login().Password, ""},
        {u"geheim2"_s, "パスワード: ユーザー名かパスワードが違います。"},
        {QString(), "パスワード: 設定されていません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Password.toStdString());
        TSftpClient sftp(TimeoutMs);
        TFtpLogin login = server.Login();
        login.Password = c.Password;
        const QString error = ErrorOf([&] { sftp.Connect(login); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Said))) << error.toStdString();
        EXPECT_EQ(sftp.IsConnected(), !*c.Said);
        if (!sftp.IsConnected())
            continue;
        EXPECT_EQ(sftp.Pwd(), u"/");
        const testsupport::TScratchDir local;
        testsupport::WriteFile(local.File(u"p.html"_s), "page");
        sftp.Store(local.File(u"p.html"_s), u"新着.html"_s);
        EXPECT_EQ(testsupport::ReadFile(server.Home() + u"/新着.html"_s), "page");
        ASSERT_EQ(sftp.List().size(), 1);
        EXPECT_EQ(sftp.List()[0].Name, u"新着.html");
    }
}

}  // namespace
