// orvane-make publish against real FTP servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "TCommandRun.h"
#include "TFtpSession.h"
#include "TFtpTestServer.h"
#include "TProject.h"
#include "TScriptedFtpServer.h"
#include "TSshTestServer.h"
#include "TTestAuthority.h"
#include "TTestSupport.h"

using testsupport::ReadFile;
using testsupport::RunOrvaneMake;
using testsupport::TFtpTestServer;
using testsupport::TScratchDir;
using testsupport::TSshTestServer;
using TKind = TFtpTestServer::TKind;

namespace {

const QString Example = QStringLiteral(ORVANE_SOURCE_DIR "/examples/shop.PT");
const QString Values = QStringLiteral(ORVANE_SOURCE_DIR "/examples/values.json");

// The example project with the login of ftp, pages going to dirHtml, saved in dir.
QString WriteProject(const TFtpConfig& ftp, const QString& dirHtml, const TScratchDir& dir,
                     const QString& dirImage, quint16 port = 0) {
    TProject project;
    project.LoadFromFile(Example);
    project.FtpConfig.Host = ftp.Host;
    project.FtpConfig.User = ftp.User;
    project.FtpConfig.Password = ftp.Password;
    project.FtpConfig.Port = port ? port : ftp.Port;
    project.FtpConfig.Passive = ftp.Passive;
    project.FtpConfig.Protocol = ftp.Protocol;
    project.FtpConfig.DirHtml = dirHtml;
    project.FtpConfig.DirImage = dirImage;
    const QString path = dir.File("project.PT");
    project.SaveToFile(path);
    return path;
}

// The example project pointed at a test server, saved in dir.
QString WriteProject(const TFtpTestServer& server, const TScratchDir& dir, const QString& dirImage,
                     quint16 port = 0, bool passive = false) {
    return WriteProject(server.Config(passive), server.RemoteHome(), dir, dirImage, port);
}

testsupport::TCommandResult Publish(const QString& project, const QStringList& extra = {},
                                    const QByteArray& input = {}) {
    return RunOrvaneMake(QStringList{"publish", project, "--template", "#1", "--values", Values,
                                     "--page", "news.html"} +
                             extra,
                         60000, input);
}

// The page and pictures as orvane-make page writes them locally, into dir/local.
void MakeLocalPage(const QString& project, const TScratchDir& dir) {
    const auto page = RunOrvaneMake(
        {"page", project, "--template", "#1", "--values", Values, "--out", dir.File("local")});
    ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
}

class OrvaneMakePublishTest : public testing::TestWithParam<TKind> {
protected:
    void SetUp() override {
        testsupport::EnsureCoreApplication();
        if (!TFtpTestServer::IsInstalled(GetParam()))
            GTEST_SKIP() << "server not installed";
        FServer = std::make_unique<TFtpTestServer>(GetParam());
        FServer->PutFolder("img");
    }
    QString Project(const QString& dirImage, quint16 port = 0) {
        return WriteProject(*FServer, FDir, dirImage, port);
    }
    QString Home(const QString& relative) const { return FServer->Home() + "/" + relative; }

    TScratchDir FDir;
    std::unique_ptr<TFtpTestServer> FServer;
};

TEST_P(OrvaneMakePublishTest, StoresThePageAndPicturesByteForByte) {
    const QString project = Project(FServer->RemoteHome() + "/img");
    const auto run = Publish(project);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("news.htmlをアップロードしました。"));
    MakeLocalPage(project, FDir);
    EXPECT_EQ(ReadFile(Home("news.html")), ReadFile(FDir.File("local/index.html")));
    EXPECT_EQ(ReadFile(Home("img/logo.png")), ReadFile(FDir.File("local/logo.png")));
    EXPECT_EQ(ReadFile(Home("img/yuuhi-small.jpg")), ReadFile(FDir.File("local/yuuhi-small.jpg")));
}

TEST_P(OrvaneMakePublishTest, ExistingFilesAreReplacedOnlyWhenAsked) {
    const QString project = Project(FServer->RemoteHome() + "/img");
    FServer->PutFile("news.html", "old page");
    const auto kept = Publish(project);
    EXPECT_EQ(kept.ExitCode, 1);
    EXPECT_TRUE(kept.Err.contains("news.htmlは既に存在します。")) << kept.Err.toStdString();
    EXPECT_EQ(ReadFile(Home("news.html")), QByteArray("old page"));
    EXPECT_TRUE(QFileInfo::exists(Home("img/logo.png")));  // the others still went

    const auto replaced = Publish(project, {"--overwrite", "yes"});
    EXPECT_EQ(replaced.ExitCode, 0) << replaced.Err.toStdString();
    EXPECT_NE(ReadFile(Home("news.html")), QByteArray("old page"));
}

TEST_P(OrvaneMakePublishTest, AfterAFailureTheQueueGoesOnOnlyWithKeepGoing) {
    const QString project = Project(FServer->RemoteHome() + "/" + TFtpTestServer::ReadOnlyFolder());
    const auto stopped = Publish(project);
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_EQ(stopped.Err.count("エラーが発生しました。"), 1) << stopped.Err.toStdString();

    const auto going = Publish(project, {"--overwrite", "yes", "--keep-going"});
    EXPECT_EQ(going.ExitCode, 1);
    EXPECT_EQ(going.Err.count("エラーが発生しました。"), 2) << going.Err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Home("news.html")));
}

TEST_P(OrvaneMakePublishTest, ClosedPortIsAConnectionWarning) {
    const testsupport::TClosedPort closed;
    const auto run = Publish(Project(FServer->RemoteHome(), closed.Port()));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("接続できませんでした。\n")) << run.Err.toStdString();
}

// A server that refuses active data connections, as seen from behind a router: the project's
// passive setting gets everything there; without it the command fails cleanly.
TEST(OrvaneMakePublishPassiveTest, PassiveStoresWhereActiveIsRefused) {
    testsupport::EnsureCoreApplication();
    if (!TFtpTestServer::IsInstalled(TKind::Pyftpdlib))
        GTEST_SKIP() << "server not installed";
    TFtpTestServer::TOptions options;
    options.RefuseActive = true;
    TFtpTestServer server(TKind::Pyftpdlib, options);
    server.PutFolder("img");
    const TScratchDir dir;
    const auto home = [&](const QString& relative) { return server.Home() + "/" + relative; };

    const auto active = Publish(WriteProject(server, dir, "/img"));
    EXPECT_EQ(active.ExitCode, 1);
    EXPECT_TRUE(active.Err.contains("データ接続を準備できませんでした。\n500"))
        << active.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home("news.html")));

    const QString project = WriteProject(server, dir, "/img", 0, true);
    const auto passive = Publish(project);
    ASSERT_EQ(passive.ExitCode, 0) << passive.Err.toStdString();
    MakeLocalPage(project, dir);
    EXPECT_EQ(ReadFile(home("news.html")), ReadFile(dir.File("local/index.html")));
    EXPECT_EQ(ReadFile(home("img/logo.png")), ReadFile(dir.File("local/logo.png")));
    EXPECT_EQ(ReadFile(home("img/yuuhi-small.jpg")), ReadFile(dir.File("local/yuuhi-small.jpg")));
}

// A server that answers with terminal control sequences: the command prints them escaped, so
// they neither clear nor retitle the terminal.
TEST(OrvaneMakePublishHostileServerTest, ServerTextIsPrintedWithControlsEscaped) {
    testsupport::EnsureCoreApplication();
    testsupport::TScriptedFtpServer server([](auto& s) {
        s.Send("220 hello\r\n");
        s.ReadLine();  // USER
        s.Send("530 \x1b[2J\x1b]0;owned\x07go away\r\n");
    });
    TProject project;
    project.LoadFromFile(Example);
    project.FtpConfig.Host = "127.0.0.1";
    project.FtpConfig.User = "u";
    project.FtpConfig.Port = server.Port();
    const TScratchDir dir;
    project.SaveToFile(dir.File("project.PT"));
    const auto run = Publish(dir.File("project.PT"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains("530 \\x1B[2J\\x1B]0;owned\\x07go away")) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QChar(0x1b)));
}

INSTANTIATE_TEST_SUITE_P(Servers, OrvaneMakePublishTest,
                         testing::Values(TKind::Pyftpdlib, TKind::Vsftpd), [](const auto& info) {
                             return TFtpTestServer::KindName(info.param).toStdString();
                         });

// Over FTPS the server's certificate is checked: the test authority's certificate is trusted
// only with --ca-file; without it nothing is stored, the status is 1 and nothing is recorded
// as trusted.
TEST(OrvaneMakePublishTlsTest, CertificatesAreTrustedOnlyThroughCaFile) {
    testsupport::EnsureCoreApplication();
    if (!TFtpTestServer::IsInstalled(TKind::Vsftpd))
        GTEST_SKIP() << "vsftpd not installed";
    TFtpTestServer::TOptions options;
    options.Protocol = TFtpProtocol::FtpsExplicit;
    TFtpTestServer server(TKind::Vsftpd, options);
    server.PutFolder("img");
    const TScratchDir dir;
    const QString project = WriteProject(server, dir, server.RemoteHome() + "/img", 0, true);
    const QString authority = testsupport::TTestAuthority::Get().AuthorityFile;
    const auto home = [&](const QString& relative) { return server.Home() + "/" + relative; };

    const auto refused = Publish(project);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(
        refused.Err.contains("サーバーの証明書を信頼できないため、接続をやめました。\n"
                             "信頼された認証局の署名がありません。"))
        << refused.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home("news.html")));
    EXPECT_FALSE(QFileInfo::exists(TFtpSession::DefaultTrustStoreFile()));

    const auto missing = Publish(project, {"--ca-file", dir.File("none.pem")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.contains("none.pem")) << missing.Err.toStdString();

    const auto stored = Publish(project, {"--ca-file", authority});
    ASSERT_EQ(stored.ExitCode, 0) << stored.Err.toStdString();
    EXPECT_TRUE(stored.Err.contains("で暗号化しました。")) << stored.Err.toStdString();
    MakeLocalPage(project, dir);
    EXPECT_EQ(ReadFile(home("news.html")), ReadFile(dir.File("local/index.html")));
    EXPECT_EQ(ReadFile(home("img/logo.png")), ReadFile(dir.File("local/logo.png")));
}

// A project that keeps its password out of the file gets it from --password-file or from a
// pipe on standard input; without either the login fails.
TEST(OrvaneMakePublishPasswordTest, PasswordComesFromAFileOrStandardInput) {
    testsupport::EnsureCoreApplication();
    if (!TFtpTestServer::IsInstalled(TKind::Pyftpdlib))
        GTEST_SKIP() << "server not installed";
    TFtpTestServer server(TKind::Pyftpdlib);
    server.PutFolder("img");
    const TScratchDir dir;
    const QString project = WriteProject(server, dir, "/img");
    TProject saved;
    saved.LoadFromFile(project);
    saved.FtpConfig.PasswordNotSaved = true;
    saved.SaveToFile(project);
    ASSERT_FALSE(ReadFile(project).contains(server.Config().Password.toUtf8()));
    const QString passwordFile = dir.File("password.txt");
    testsupport::WriteFile(passwordFile, server.Config().Password.toUtf8() + "\r\nignored\n");

    const struct {
        const char* Name;
        QStringList Extra;
        QByteArray Input;
        int ExitCode;
    } cases[] = {
        {"none", {}, {}, 1},
        {"file", {"--password-file", passwordFile}, {}, 0},
        {"standard input", {}, server.Config().Password.toUtf8() + "\n", 0},
        {"unreadable file", {"--password-file", dir.File("none.txt")}, {}, 1},
    };
    for (const auto& c : cases) {
        const auto run = Publish(project, c.Extra + QStringList{"--overwrite", "yes"}, c.Input);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Err.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(server.Home() + "/news.html"));
}

// Over SFTP the host key is checked against known_hosts: an unknown or a changed key ends the
// command with status 1 before anything is stored or recorded; a recorded key lets the key
// login through.
TEST(OrvaneMakePublishSftpTest, OnlyARecordedHostKeyLetsThePagesThrough) {
    testsupport::EnsureCoreApplication();
    if (!TSshTestServer::IsInstalled())
        GTEST_SKIP() << "sshd not installed";
    TSshTestServer server;
    const testsupport::TSshClientHome clientHome(server.ClientHome());
    QDir(server.Home()).mkpath("img");
    server.AddAuthorizedKey(server.SshFolder() + "/id_ed25519");
    const TScratchDir dir;
    const QString project =
        WriteProject(server.Config(), server.Home(), dir, server.Home() + "/img");
    const QString knownHosts = server.SshFolder() + "/known_hosts";

    const struct {
        const char* Name;
        std::function<void()> Prepare;
        int ExitCode;
        const char* Said;
    } cases[] = {
        {"unknown", [] {}, 1, "は known_hosts になく、信頼されなかったので接続しませんでした。"},
        {"changed", [&] { server.TrustOtherHostKey(); }, 1, "警告: 127.0.0.1:"},
        {"recorded",
         [&] {
             QFile::remove(knownHosts);
             server.TrustHostKey(true);
         },
         0, "鍵 id_ed25519 でログインしました。"},
    };
    for (const auto& c : cases) {
        c.Prepare();
        const QByteArray known =
            QFileInfo::exists(knownHosts) ? ReadFile(knownHosts) : QByteArray();
        const auto run = Publish(project);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << ": " << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Said)))
            << c.Name << ": " << run.Err.toStdString();
        EXPECT_EQ(QFileInfo::exists(server.Home() + "/news.html"), c.ExitCode == 0) << c.Name;
        EXPECT_EQ(QFileInfo::exists(knownHosts) ? ReadFile(knownHosts) : QByteArray(), known)
            << c.Name;
    }
    MakeLocalPage(project, dir);
    EXPECT_EQ(ReadFile(server.Home() + "/news.html"), ReadFile(dir.File("local/index.html")));
    EXPECT_EQ(ReadFile(server.Home() + "/img/logo.png"), ReadFile(dir.File("local/logo.png")));
}

}  // namespace
