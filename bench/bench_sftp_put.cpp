// Throughput of a whole SFTP upload session (connect, host key check, key login, store, close)
// with the project's SFTP client, beside OpenSSH's sftp storing the same file to the same
// server, alternating, best of several rounds. Run through scripts/bench-sftp.sh, which starts
// the server and points HOME (and sftp's options) at a key and known_hosts of its own.

#include "TError.h"
#include "TSftpClient.h"
#include "TUploadRace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

struct TBench {
    TUploadRace Race;
    QString KeyFile;     // for sftp
    QString KnownHosts;  // for sftp
};

double OwnSeconds(const TBench& bench) {
    QElapsedTimer clock;
    clock.start();
    TSftpClient client;
    client.Connect(bench.Race.Login);
    client.Cwd(bench.Race.RemoteDir);
    client.Store(bench.Race.File, QStringLiteral("orvane-client.bin"));
    client.Disconnect();
    return clock.nsecsElapsed() / 1e9;
}

double OpenSshSeconds(const TBench& bench) {
    const TFtpLogin& login = bench.Race.Login;
    QElapsedTimer clock;
    clock.start();
    QProcess sftp;
    sftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sftp.start(
        QStringLiteral("sftp"),
        {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-"), QStringLiteral("-F"),
         QStringLiteral("/dev/null"), QStringLiteral("-P"), QString::number(login.Port),
         QStringLiteral("-i"), bench.KeyFile, QStringLiteral("-o"),
         QStringLiteral("UserKnownHostsFile=") + bench.KnownHosts, QStringLiteral("-o"),
         QStringLiteral("BatchMode=yes"), login.User + u'@' + login.Host});
    sftp.write(QStringLiteral("put %1 %2/openssh.bin\n")
                   .arg(bench.Race.File, bench.Race.RemoteDir)
                   .toUtf8());
    sftp.closeWriteChannel();
    if (!sftp.waitForFinished(600000) || sftp.exitCode() != 0)
        throw TError(QStringLiteral("sftp failed"));
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    TUploadRace::AddOptions(
        options, QString(),
        {{QStringLiteral("key"), QStringLiteral("key file for sftp"), QStringLiteral("k")},
         {QStringLiteral("known-hosts"), QStringLiteral("known_hosts for sftp"),
          QStringLiteral("k")}});
    options.process(app);
    TBench bench{TUploadRace::FromOptions(options), options.value(QStringLiteral("key")),
                 options.value(QStringLiteral("known-hosts"))};
    bench.Race.Login.Protocol = TFtpProtocol::Sftp;
    return bench.Race.Run(
        QStringLiteral("SFTP"), "TSftpClient", [&] { return OwnSeconds(bench); }, "OpenSSH sftp",
        [&] { return OpenSshSeconds(bench); });
}
