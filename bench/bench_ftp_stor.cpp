// Throughput of a whole upload session (connect, STOR, close) with the project's FTP client,
// beside curl storing the same file to the same server, alternating, best of several rounds,
// in plain FTP or in FTPS with AUTH TLS (--protocol 1, with --ca-file for the server's
// authority). Run through scripts/bench-ftp.sh, which starts the server.

#include "TCertificateTrust.h"
#include "TError.h"
#include "TFtpClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <limits>

namespace {

struct TBench {
    TFtpLogin Login;
    QString CaFile;
};

double OwnSeconds(const TBench& bench, const QString& remoteDir, const QString& file) {
    const TFtpLogin& login = bench.Login;
    QElapsedTimer clock;
    clock.start();
    TFtpClient client;
    if (!bench.CaFile.isEmpty())
        client.SetExtraAuthorities(ReadAuthorities(bench.CaFile));
    client.Connect(login);
    client.Cwd(remoteDir);
    client.Store(file, QStringLiteral("orvane-client.bin"));
    client.Disconnect();
    return clock.nsecsElapsed() / 1e9;
}

double CurlSeconds(const TBench& bench, const QString& remoteDir, const QString& file) {
    const TFtpLogin& login = bench.Login;
    const QString url =
        QStringLiteral("ftp://%1:%2%3/").arg(login.Host).arg(login.Port).arg(remoteDir);
    QStringList arguments = {QStringLiteral("-sS"),
                             QStringLiteral("-u"),
                             login.User + u':' + login.Password,
                             QStringLiteral("-T"),
                             file,
                             url};
    if (!login.Passive) {
        arguments << QStringLiteral("--ftp-port") << QStringLiteral("-")
                  << QStringLiteral("--disable-eprt");
    }
    if (login.Protocol == TFtpProtocol::FtpsExplicit) {
        arguments << QStringLiteral("--ssl-reqd") << QStringLiteral("--cacert") << bench.CaFile;
    }
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedChannels);
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
        throw TError(QStringLiteral("curl failed"));
    }
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addOptions(
        {{QStringLiteral("host"), QStringLiteral("server"), QStringLiteral("h"),
          QStringLiteral("127.0.0.1")},
         {QStringLiteral("port"), QStringLiteral("port"), QStringLiteral("n")},
         {QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("u")},
         {QStringLiteral("password"), QStringLiteral("password"), QStringLiteral("p")},
         {QStringLiteral("dir"), QStringLiteral("remote folder"), QStringLiteral("d"),
          QStringLiteral("/")},
         {QStringLiteral("file"), QStringLiteral("file to send"), QStringLiteral("f")},
         {QStringLiteral("rounds"), QStringLiteral("rounds"), QStringLiteral("r"),
          QStringLiteral("3")},
         {QStringLiteral("protocol"), QStringLiteral("0 FTP, 1 FTPS with AUTH TLS"),
          QStringLiteral("n"), QStringLiteral("0")},
         {QStringLiteral("ca-file"), QStringLiteral("the server's authority (PEM)"),
          QStringLiteral("pem")},
         {QStringLiteral("passive"), QStringLiteral("passive data connections for both")}});
    options.process(app);
    const TBench bench{
        {options.value(QStringLiteral("host")), options.value(QStringLiteral("user")),
         options.value(QStringLiteral("password")),
         quint16(options.value(QStringLiteral("port")).toUInt()),
         options.isSet(QStringLiteral("passive")),
         FtpProtocolFromNumber(options.value(QStringLiteral("protocol")).toInt())},
        options.value(QStringLiteral("ca-file"))};
    const QString dir = options.value(QStringLiteral("dir"));
    const QString file = options.value(QStringLiteral("file"));
    const int rounds = options.value(QStringLiteral("rounds")).toInt();
    const double megabytes = QFileInfo(file).size() / 1e6;

    double own = std::numeric_limits<double>::max();
    double curl = own;
    try {
        for (int i = 0; i < rounds; ++i) {
            own = std::min(own, OwnSeconds(bench, dir, file));
            curl = std::min(curl, CurlSeconds(bench, dir, file));
        }
    } catch (const TError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("file           %.1f MB, best of %d rounds, %s, %s\n", megabytes, rounds,
                bench.Login.Protocol == TFtpProtocol::Ftp ? "FTP" : "FTPS (AUTH TLS)",
                bench.Login.Passive ? "passive" : "active");
    std::printf("TFtpClient     %8.1f MB/s (%.3f s)\n", megabytes / own, own);
    std::printf("curl           %8.1f MB/s (%.3f s)\n", megabytes / curl, curl);
    std::printf("ratio          %8.2f (client / curl)\n", curl / own);
    return 0;
}
