// Throughput of a whole upload session (connect, STOR, close) with the project's FTP client,
// beside curl storing the same file to the same server, alternating, best of several rounds,
// in plain FTP or in FTPS with AUTH TLS (--protocol 1, with --ca-file for the server's
// authority). Run through scripts/bench-ftp.sh, which starts the server.

#include "TCertificateTrust.h"
#include "TError.h"
#include "TFtpClient.h"
#include "TUploadRace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

struct TBench {
    TUploadRace Race;
    QString CaFile;
};

double OwnSeconds(const TBench& bench) {
    const TFtpLogin& login = bench.Race.Login;
    QElapsedTimer clock;
    clock.start();
    TFtpClient client;
    if (!bench.CaFile.isEmpty())
        client.SetExtraAuthorities(ReadAuthorities(bench.CaFile));
    client.Connect(login);
    client.Cwd(bench.Race.RemoteDir);
    client.Store(bench.Race.File, QStringLiteral("orvane-client.bin"));
    client.Disconnect();
    return clock.nsecsElapsed() / 1e9;
}

double CurlSeconds(const TBench& bench) {
    const TFtpLogin& login = bench.Race.Login;
    const QString& remoteDir = bench.Race.RemoteDir;
    const QString& file = bench.Race.File;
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
    TUploadRace::AddOptions(
        options, QStringLiteral("/"),
        {{QStringLiteral("password"), QStringLiteral("password"), QStringLiteral("p")},
         {QStringLiteral("protocol"), QStringLiteral("0 FTP, 1 FTPS with AUTH TLS"),
          QStringLiteral("n"), QStringLiteral("0")},
         {QStringLiteral("ca-file"), QStringLiteral("the server's authority (PEM)"),
          QStringLiteral("pem")},
         {QStringLiteral("passive"), QStringLiteral("passive data connections for both")}});
    options.process(app);
    TBench bench{TUploadRace::FromOptions(options), options.value(QStringLiteral("ca-file"))};
    TFtpLogin& login = bench.Race.Login;
    login.Password = options.value(QStringLiteral("password"));
    login.Passive = options.isSet(QStringLiteral("passive"));
    login.Protocol = FtpProtocolFromNumber(options.value(QStringLiteral("protocol")).toInt());
    const QString heading = QStringLiteral("%1, %2").arg(
        login.Protocol == TFtpProtocol::Ftp ? "FTP" : "FTPS (AUTH TLS)",
        login.Passive ? "passive" : "active");
    return bench.Race.Run(
        heading, "TFtpClient", [&] { return OwnSeconds(bench); }, "curl",
        [&] { return CurlSeconds(bench); });
}
