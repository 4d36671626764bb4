// Throughput of a whole SFTP upload session (connect, host key check, key login, store, close)
// with the project's SFTP client, beside OpenSSH's sftp storing the same file to the same
// server, alternating, best of several rounds. Run through scripts/bench-sftp.sh, which starts
// the server and points HOME (and sftp's options) at a key and known_hosts of its own.

#include "TError.h"
#include "TSftpClient.h"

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
    QString RemoteDir;
    QString File;
    QString KeyFile;     // for sftp
    QString KnownHosts;  // for sftp
};

double OwnSeconds(const TBench& bench) {
    QElapsedTimer clock;
    clock.start();
    TSftpClient client;
    client.Connect(bench.Login);
    client.Cwd(bench.RemoteDir);
    client.Store(bench.File, QStringLiteral("orvane-client.bin"));
    client.Disconnect();
    return clock.nsecsElapsed() / 1e9;
}

double OpenSshSeconds(const TBench& bench) {
    const TFtpLogin& login = bench.Login;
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
    sftp.write(QStringLiteral("put %1 %2/openssh.bin\n").arg(bench.File, bench.RemoteDir).toUtf8());
    sftp.closeWriteChannel();
    if (!sftp.waitForFinished(600000) || sftp.exitCode() != 0)
        throw TError(QStringLiteral("sftp failed"));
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
         {QStringLiteral("dir"), QStringLiteral("remote folder"), QStringLiteral("d")},
         {QStringLiteral("file"), QStringLiteral("file to send"), QStringLiteral("f")},
         {QStringLiteral("key"), QStringLiteral("key file for sftp"), QStringLiteral("k")},
         {QStringLiteral("known-hosts"), QStringLiteral("known_hosts for sftp"),
          QStringLiteral("k")},
         {QStringLiteral("rounds"), QStringLiteral("rounds"), QStringLiteral("r"),
          QStringLiteral("3")}});
    options.process(app);
    TBench bench;
    bench.Login = {options.value(QStringLiteral("host")),
                   options.value(QStringLiteral("user")),
                   QString(),
                   quint16(options.value(QStringLiteral("port")).toUInt()),
                   false,
                   TFtpProtocol::Sftp};
    bench.RemoteDir = options.value(QStringLiteral("dir"));
    bench.File = options.value(QStringLiteral("file"));
    bench.KeyFile = options.value(QStringLiteral("key"));
    bench.KnownHosts = options.value(QStringLiteral("known-hosts"));
    const int rounds = options.value(QStringLiteral("rounds")).toInt();
    const double megabytes = QFileInfo(bench.File).size() / 1e6;

    double own = std::numeric_limits<double>::max();
    double openssh = own;
    try {
        for (int i = 0; i < rounds; ++i) {
            own = std::min(own, OwnSeconds(bench));
            openssh = std::min(openssh, OpenSshSeconds(bench));
        }
    } catch (const TError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("file           %.1f MB, best of %d rounds, SFTP\n", megabytes, rounds);
    std::printf("TSftpClient    %8.1f MB/s (%.3f s)\n", megabytes / own, own);
    std::printf("OpenSSH sftp   %8.1f MB/s (%.3f s)\n", megabytes / openssh, openssh);
    std::printf("ratio          %8.2f (client / sftp)\n", openssh / own);
    return 0;
}
