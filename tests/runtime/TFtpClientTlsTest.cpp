// The FTP client over TLS against vsftpd with the test authority's certificates, requiring
// TLS for everything and session reuse on every data connection, and against scripted peers
// that do not speak TLS at all.

#include "TCertificateTrust.h"
#include "TError.h"
#include "TFtpClient.h"
#include "TFtpTestServer.h"
#include "TScriptedFtpServer.h"
#include "TTestAuthority.h"
#include "TTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <memory>
#include <thread>

using testsupport::TFtpTestServer;
using testsupport::TScriptedFtpServer;
using testsupport::TServerCertificate;
using testsupport::TTestAuthority;
using TKind = TFtpTestServer::TKind;
using namespace Qt::StringLiterals;
using testsupport::ErrorOf;

namespace {

constexpr int TimeoutMs = 5000;

QByteArray Pattern(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + (i >> 9));
    return bytes;
}

std::unique_ptr<TFtpTestServer> StartServer(TFtpProtocol protocol, const QString& version = {},
                                            const TServerCertificate& certificate = {}) {
    TFtpTestServer::TOptions options;
    options.Protocol = protocol;
    options.TlsVersion = version;
    options.Certificate = certificate;
    return std::make_unique<TFtpTestServer>(TKind::Vsftpd, options);
}

bool HaveVsftpd() {
    testsupport::EnsureCoreApplication();
    return TFtpTestServer::IsInstalled(TKind::Vsftpd);
}

struct TSessionCase {
    const char* Name;
    TFtpProtocol Protocol;
    const char* Version;
    bool Passive;
};

void PrintTo(const TSessionCase& c, std::ostream* os) {
    *os << c.Name;
}

class TFtpClientTlsSessionTest : public ::testing::TestWithParam<TSessionCase> {};

// Several listings and stores in one session: each data connection must resume the control
// connection's TLS session (with TLS 1.3, from the newest ticket) or vsftpd ends the session.
TEST_P(TFtpClientTlsSessionTest, ListsAndStoresOverManyDataConnections) {
    if (!HaveVsftpd())
        GTEST_SKIP() << "vsftpd not installed";
    const TSessionCase& c = GetParam();
    const auto server = StartServer(c.Protocol, QString::fromLatin1(c.Version));
    testsupport::TScratchDir local;
    TFtpClient client(TimeoutMs);
    client.SetExtraAuthorities(ReadAuthorities(TTestAuthority::Get().AuthorityFile));
    QStringList status;
    client.SetStatusHandler([&](const QString& text) { status << text; });
    TFtpLogin login = server->Login();
    login.Passive = c.Passive;
    client.Connect(login);
    EXPECT_EQ(client.TlsVersion(), QString::fromLatin1(c.Version));
    EXPECT_TRUE(status.contains(QString::fromLatin1(c.Version) + u" で暗号化しました。"_s))
        << status.join(u'|').toStdString();
    client.Cwd(server->RemoteHome());
    const qsizetype sizes[] = {0, 100, TFtpClient::StoreChunkBytes * 3 + 5};
    QStringList expected = {TFtpTestServer::ReadOnlyFolder()};
    for (int i = 0; i < 3; ++i) {
        QStringList names;
        for (const TFtpListEntry& entry : client.List())
            names << entry.Name;
        names.sort();
        EXPECT_EQ(names, expected) << i;
        const QString name = u"file%1.bin"_s.arg(i);
        testsupport::WriteFile(local.File(name), Pattern(sizes[i], char(i)));
        client.Store(local.File(name), name);
        EXPECT_EQ(testsupport::ReadFile(server->Home() + u'/' + name), Pattern(sizes[i], char(i)));
        expected << name;
        expected.sort();
    }
    EXPECT_EQ(client.List().size(), 4);  // the seventh data connection
}

INSTANTIATE_TEST_SUITE_P(
    Vsftpd, TFtpClientTlsSessionTest,
    ::testing::Values(
        TSessionCase{"explicit_tls12_active", TFtpProtocol::FtpsExplicit, "TLSv1.2", false},
        TSessionCase{"explicit_tls12_passive", TFtpProtocol::FtpsExplicit, "TLSv1.2", true},
        TSessionCase{"explicit_tls13_active", TFtpProtocol::FtpsExplicit, "TLSv1.3", false},
        TSessionCase{"explicit_tls13_passive", TFtpProtocol::FtpsExplicit, "TLSv1.3", true},
        TSessionCase{"implicit_tls12_passive", TFtpProtocol::FtpsImplicit, "TLSv1.2", true},
        TSessionCase{"implicit_tls13_active", TFtpProtocol::FtpsImplicit, "TLSv1.3", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without a handler, a certificate that is not trusted ends the connection before the login,
// saying why.
TEST(TFtpClientTlsTest, UntrustedCertificatesAreRefusedWithTheReason) {
    if (!HaveVsftpd())
        GTEST_SKIP() << "vsftpd not installed";
    const TTestAuthority& authority = TTestAuthority::Get();
    const struct {
        const char* Name;
        TServerCertificate Certificate;
        QString Reason;
    } cases[] = {
        {"unsigned", authority.SelfSigned, u"信頼された認証局の署名がありません。"_s},
        {"other host", authority.OtherHost, u"証明書が接続先 127.0.0.1 のものではありません。"_s},
        {"expired", authority.Expired, u"証明書の有効期限が切れています。"_s},
    };
    for (const auto& c : cases) {
        const auto server = StartServer(TFtpProtocol::FtpsExplicit, {}, c.Certificate);
        TFtpClient client(TimeoutMs);
        client.SetExtraAuthorities(ReadAuthorities(authority.AuthorityFile));
        const QString error = ErrorOf([&] { client.Connect(server->Login()); });
        EXPECT_TRUE(error.startsWith(u"サーバーの証明書を信頼できないため、接続をやめました。"))
            << c.Name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.Reason)) << c.Name << ": " << error.toStdString();
        EXPECT_FALSE(client.IsConnected()) << c.Name;
    }
}

// The handler's answer decides; "always" is kept in the store, which then answers for the
// same certificate and flags a different one as changed. The same client connects each time.
TEST(TFtpClientTlsTest, CertificateQuestionIsAnsweredEachWay) {
    if (!HaveVsftpd())
        GTEST_SKIP() << "vsftpd not installed";
    const TTestAuthority& authority = TTestAuthority::Get();
    const auto server = StartServer(TFtpProtocol::FtpsImplicit, {}, authority.SelfSigned);
    testsupport::TScratchDir dir;
    const QString storeFile = dir.File(u"settings/trusted.txt"_s);
    TCertificateTrustStore store(storeFile);
    QList<TCertificateQuestion> questions;
    // One client for all the connections: each asks at most once.
    TFtpClient client(TimeoutMs);
    client.SetTrustStore(&store);
    auto connectAnswering = [&](TCertificateAnswer answer) {
        client.SetCertificateHandler([&](const TCertificateQuestion& question) {
            questions << question;
            return answer;
        });
        TFtpLogin login = server->Login();
        login.Passive = true;
        const QString error = ErrorOf([&] {
            client.Connect(login);
            client.Cwd(server->RemoteHome());
            client.List();  // a data connection with the same certificate is not asked about
        });
        return error;
    };

    EXPECT_FALSE(connectAnswering(TCertificateAnswer::Refuse).isEmpty());
    const QString once = connectAnswering(TCertificateAnswer::TrustOnce);
    EXPECT_TRUE(once.isEmpty()) << once.toStdString();
    EXPECT_FALSE(QFileInfo::exists(storeFile));
    ASSERT_EQ(questions.size(), 2);
    const TCertificateQuestion& asked = questions[0];
    EXPECT_EQ(asked.Host, u"127.0.0.1");
    EXPECT_EQ(asked.Port, server->Port());
    EXPECT_EQ(asked.Subject, u"127.0.0.1");
    EXPECT_EQ(asked.Issuer, u"127.0.0.1");
    EXPECT_TRUE(asked.ValidFrom.isValid() && asked.ValidFrom < asked.ValidTo);
    EXPECT_EQ(asked.Sha256.size(), 32 * 3 - 1);
    EXPECT_EQ(asked.Reasons, QStringList{u"信頼された認証局の署名がありません。"_s});
    EXPECT_FALSE(asked.Changed);

    EXPECT_TRUE(connectAnswering(TCertificateAnswer::TrustAlways).isEmpty());
    EXPECT_EQ(TCertificateTrustStore(storeFile).Find(u"127.0.0.1"_s, server->Port()), asked.Sha256);
    EXPECT_TRUE(connectAnswering(TCertificateAnswer::Refuse).isEmpty());  // not asked
    EXPECT_EQ(questions.size(), 3);

    store.Remember(u"127.0.0.1"_s, server->Port(), u"00:11"_s);
    EXPECT_FALSE(connectAnswering(TCertificateAnswer::Refuse).isEmpty());
    ASSERT_EQ(questions.size(), 4);
    EXPECT_TRUE(questions[3].Changed);
    EXPECT_EQ(questions[3].Reasons.first(), u"以前に信頼した証明書とは別の証明書です。");
}

// A server without TLS hears AUTH TLS and nothing more: no login crosses in clear text.
TEST(TFtpClientTlsTest, ServerWithoutTlsNeverSeesTheLogin) {
    testsupport::EnsureCoreApplication();
    for (const TFtpProtocol protocol : {TFtpProtocol::FtpsExplicit, TFtpProtocol::FtpsImplicit}) {
        QList<QByteArray> received;
        QString error;
        {
            TScriptedFtpServer server([&](auto& s) {
                s.Send("220 plain only\r\n");
                for (QByteArray line = s.ReadLine(); !line.isEmpty(); line = s.ReadLine()) {
                    received << line;
                    s.Send("500 unknown command\r\n");
                }
            });
            TFtpClient client(TimeoutMs);
            error = ErrorOf([&] {
                client.Connect(
                    {u"127.0.0.1"_s, u"user"_s, u"secret"_s, server.Port(), false, protocol});
            });
            EXPECT_FALSE(client.IsConnected());
        }
        EXPECT_FALSE(error.isEmpty());
        for (const QByteArray& line : received) {
            EXPECT_FALSE(line.contains("USER") || line.contains("PASS") || line.contains("secret"))
                << line.toStdString();
        }
        if (protocol == TFtpProtocol::FtpsExplicit) {
            EXPECT_EQ(received, QList<QByteArray>{"AUTH TLS"});
            EXPECT_TRUE(error.contains(u"暗号化しない FTP には切り替えません"))
                << error.toStdString();
        }
    }
}

// A stop request from another thread ends a large upload at once; the session is over and
// the file on the server is left incomplete.
TEST(TFtpClientTlsTest, StopRequestEndsALargeUpload) {
    if (!HaveVsftpd())
        GTEST_SKIP() << "vsftpd not installed";
    const auto server = StartServer(TFtpProtocol::FtpsExplicit);
    testsupport::TScratchDir local;
    const qsizetype size = 64 * 1024 * 1024;
    testsupport::WriteFile(local.File(u"big.bin"_s), Pattern(size, 'b'));
    TFtpClient client(TimeoutMs);
    client.SetExtraAuthorities(ReadAuthorities(TTestAuthority::Get().AuthorityFile));
    std::atomic<bool> started{false};
    client.SetProgressHandler([&](qint64 sent, qint64) {
        if (sent > 0)
            started = true;
    });
    client.Connect(server->Login());
    client.Cwd(server->RemoteHome());
    QElapsedTimer sinceStop;
    std::thread stopper([&] {
        for (int i = 0; i < 1000 && !started; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sinceStop.start();
        client.RequestAbort();
    });
    bool aborted = false;
    try {
        client.Store(local.File(u"big.bin"_s), u"big.bin"_s);
    } catch (const TFtpAborted&) {
        aborted = true;
    }
    const qint64 afterStop = sinceStop.elapsed();
    stopper.join();
    EXPECT_TRUE(aborted);
    EXPECT_LT(afterStop, 1000);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_LT(QFileInfo(server->Home() + u"/big.bin"_s).size(), size);
}

}  // namespace
