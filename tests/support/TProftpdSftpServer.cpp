#include "TProftpdSftpServer.h"

#include "TFixtureProcess.h"
#include "TFtpTestServer.h"
#include "TSshTestServer.h"

#include <signal.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>

namespace testsupport {

namespace {

const QString Root = QStringLiteral(ORVANE_PROFTPD_DIR);
const QString Program = Root + QStringLiteral("/usr/sbin/proftpd");
const QString User = QStringLiteral("orvane");
const QString Password = QStringLiteral("geheim");

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

bool TProftpdSftpServer::IsAvailable() {
    if (::getuid() != 0)
        return false;  // it switches to the virtual user's account
    if (!QFileInfo(Program).isExecutable()) {
        QProcess unpack;
        unpack.start(QStringLiteral("bash"),
                     {QStringLiteral(ORVANE_SOURCE_DIR "/scripts/unpack-proftpd.sh"), Root});
        unpack.waitForFinished(120000);
    }
    return QFileInfo(Program).isExecutable();
}

TProftpdSftpServer::TProftpdSftpServer() : FDir(FixtureRoot() + QStringLiteral("/proftpd-XXXXXX")) {
    EnsureCoreApplication();
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder for proftpd");
    FHome = FDir.filePath(QStringLiteral("home"));
    QDir().mkpath(FHome);
    // Its SFTP module reads RSA host keys in PEM form.
    FHostKey = FDir.filePath(QStringLiteral("host_rsa"));
    MakeSshKey(FHostKey, QString(), true);
    const QString hash = RunTool(QStringLiteral("openssl"),
                                 {QStringLiteral("passwd"), QStringLiteral("-6"), Password});
    WriteText(FDir.filePath(QStringLiteral("passwd")), QStringLiteral("%1:%2:%3:%4::%5:/bin/sh\n")
                                                           .arg(User, hash)
                                                           .arg(::getuid())
                                                           .arg(::getgid())
                                                           .arg(FHome));
    QFile::setPermissions(FDir.filePath(QStringLiteral("passwd")),
                          QFile::ReadOwner | QFile::WriteOwner);
    Start();
}

TProftpdSftpServer::~TProftpdSftpServer() {
    Kill();
    RemoveTree(FDir.path());
}

TFtpLogin TProftpdSftpServer::Login() const {
    return {QStringLiteral("127.0.0.1"), User, Password, FPort, false, TFtpProtocol::Sftp};
}

void TProftpdSftpServer::WriteConfig() {
    const QString dir = FDir.path();
    WriteText(
        FDir.filePath(QStringLiteral("proftpd.conf")),
        QStringLiteral("ServerType standalone\nServerName \"orvane-test\"\nPort %1\n"
                       "DefaultAddress 127.0.0.1\nSocketBindTight on\nUser root\nGroup root\n"
                       "RootLogin on\nModulePath %2/usr/lib/proftpd\nLoadModule mod_sftp.c\n"
                       "ScoreboardFile %3/scoreboard\nPidFile %3/proftpd.pid\nDelayTable none\n"
                       "WtmpLog off\nUseReverseDNS off\nAuthOrder mod_auth_file.c\n"
                       "AuthUserFile %3/passwd\nRequireValidShell off\nDefaultRoot ~\n"
                       "SFTPEngine on\nSFTPHostKey %3/host_rsa\nSFTPAuthMethods password\n"
                       "SFTPLog %3/sftp.log\n")
            .arg(FPort)
            .arg(Root, dir));
}

void TProftpdSftpServer::Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        FPort = FreeTcpPort();
        WriteConfig();
        TieToThisProcess(FProcess);
        FProcess.setStandardOutputFile(FDir.filePath(QStringLiteral("proftpd.log")));
        FProcess.setStandardErrorFile(FDir.filePath(QStringLiteral("proftpd.log")));
        FProcess.start(Program, {QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-c"),
                                 FDir.filePath(QStringLiteral("proftpd.conf"))});
        if (!FProcess.waitForStarted(10000))
            throw std::runtime_error("cannot start proftpd");
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && FProcess.state() == QProcess::Running) {
            if (ListeningPort(pid_t(FProcess.processId())) == FPort)
                return;
            QThread::msleep(20);
        }
        Kill();
    }
    throw std::runtime_error("proftpd did not start");
}

void TProftpdSftpServer::Kill() {
    KillServerAndSessions(FProcess);
}

}  // namespace testsupport
