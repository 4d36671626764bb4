#include "TSshTestServer.h"

#include "TFixtureProcess.h"
#include "TFtpTestServer.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QThread>
#include <stdexcept>

namespace testsupport {

namespace {

const QString Sshd = QStringLiteral("/usr/sbin/sshd");

QString CurrentUser() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void WriteFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!file.open(mode) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

void MakeSshKey(const QString& path, const QString& passphrase, bool rsaPem) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    QStringList arguments = {
        QStringLiteral("-q"),          QStringLiteral("-N"), passphrase, QStringLiteral("-C"),
        QStringLiteral("orvane-test"), QStringLiteral("-f"), path,       QStringLiteral("-t")};
    if (rsaPem)
        arguments << QStringLiteral("rsa") << QStringLiteral("-b") << QStringLiteral("2048")
                  << QStringLiteral("-m") << QStringLiteral("PEM");
    else
        arguments << QStringLiteral("ed25519");
    RunTool(QStringLiteral("ssh-keygen"), arguments);
}

void RecordKnownHost(const QString& knownHosts, quint16 port, const QString& publicKeyFile,
                     bool hashed) {
    QFile file(publicKeyFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + publicKeyFile.toStdString());
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    QByteArray host = QStringLiteral("[127.0.0.1]:%1").arg(port).toUtf8();
    if (hashed) {
        QByteArray salt(20, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(salt.data()), 5);
        host = "|1|" + salt.toBase64() + '|' +
               QMessageAuthenticationCode::hash(host, salt, QCryptographicHash::Sha1).toBase64();
    }
    WriteFile(knownHosts, host + ' ' + fields.value(0) + ' ' + fields.value(1) + '\n',
              QIODevice::Append);
}

bool TSshTestServer::IsInstalled() {
    return QFileInfo(Sshd).isExecutable();
}

TSshTestServer::TSshTestServer(TPasswords passwords)
    : FPasswords(passwords),
      FDir(FixtureRoot() + QStringLiteral("/sshd-XXXXXX")),
      FUser(CurrentUser()) {
    EnsureCoreApplication();
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder for sshd");
    FHome = FDir.filePath(QStringLiteral("home"));
    FClientHome = FDir.filePath(QStringLiteral("client"));
    QDir().mkpath(FHome);
    QDir().mkpath(SshFolder());
    FHostKey = FDir.filePath(QStringLiteral("host_ed25519"));
    MakeSshKey(FHostKey);
    const QStringList fingerprint =
        RunTool(QStringLiteral("ssh-keygen"),
                {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                 QStringLiteral("-f"), FHostKey + QStringLiteral(".pub")})
            .split(u' ');
    FHostKeyFingerprint = QStringLiteral("ssh-ed25519 ") + fingerprint.value(1);
    WriteFile(FDir.filePath(QStringLiteral("authorized_keys")), {}, QIODevice::WriteOnly);
    // sshd wants its privilege separation folder even when it never separates.
    QDir().mkpath(QStringLiteral("/run/sshd"));
    Start();
}

TSshTestServer::~TSshTestServer() {
    Kill();
    RemoveTree(FDir.path());
}

TFtpLogin TSshTestServer::Login() const {
    return {QStringLiteral("127.0.0.1"), FUser, QString(), FPort, false, TFtpProtocol::Sftp};
}

TFtpConfig TSshTestServer::Config() const {
    TFtpConfig config;
    config.Host = QStringLiteral("127.0.0.1");
    config.User = FUser;
    config.Port = FPort;
    config.Protocol = TFtpProtocol::Sftp;
    return config;
}

void TSshTestServer::WriteConfig() {
    const bool interactive = FPasswords == TPasswords::KeyboardInteractive;
    const QString config =
        QStringLiteral(
            "Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile none\n"
            "UsePAM %5\nStrictModes no\nPermitRootLogin yes\n"
            "PubkeyAuthentication yes\nPasswordAuthentication %6\n"
            "KbdInteractiveAuthentication %5\nAuthorizedKeysFile %3\n"
            "Subsystem sftp internal-sftp -d %4\nLogLevel VERBOSE\n")
            .arg(FPort)
            .arg(FHostKey, FDir.filePath(QStringLiteral("authorized_keys")), FHome,
                 interactive ? QStringLiteral("yes") : QStringLiteral("no"),
                 interactive ? QStringLiteral("no") : QStringLiteral("yes"));
    WriteFile(FDir.filePath(QStringLiteral("sshd_config")), config.toUtf8(), QIODevice::WriteOnly);
}

// Another process may take the free port before sshd binds it; then sshd ends and the next
// port is tried.
void TSshTestServer::Start() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        FPort = FreeTcpPort();
        WriteConfig();
        TieToThisProcess(FProcess);
        const QString log = FDir.filePath(QStringLiteral("sshd.log"));
        FProcess.setStandardOutputFile(log, QIODevice::Append);
        FProcess.setStandardErrorFile(log, QIODevice::Append);
        FProcess.start(Sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                              FDir.filePath(QStringLiteral("sshd_config"))});
        if (!FProcess.waitForStarted(10000))
            throw std::runtime_error("cannot start sshd");
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && FProcess.state() == QProcess::Running) {
            if (ListeningPort(pid_t(FProcess.processId())) == FPort)
                return;
            QThread::msleep(20);
        }
        Kill();
    }
    throw std::runtime_error("sshd did not start");
}

void TSshTestServer::Kill() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    const pid_t server = pid_t(FProcess.processId());
    // sshd starts each connection in a session (and process group) of its own.
    for (const pid_t connection : ChildrenOf(server))
        ::kill(-connection, SIGKILL);
    ::kill(-server, SIGKILL);
    FProcess.waitForFinished(5000);
}

void TSshTestServer::TrustHostKey(bool hashed) const {
    RecordKnownHost(SshFolder() + QStringLiteral("/known_hosts"), FPort,
                    FHostKey + QStringLiteral(".pub"), hashed);
}

void TSshTestServer::TrustOtherHostKey() const {
    const QString other = FDir.filePath(QStringLiteral("other_host_ed25519"));
    MakeSshKey(other);
    RecordKnownHost(SshFolder() + QStringLiteral("/known_hosts"), FPort,
                    other + QStringLiteral(".pub"), false);
}

void TSshTestServer::AddAuthorizedKey(const QString& path, const QString& passphrase) const {
    MakeSshKey(path, passphrase);
    QFile publicKey(path + QStringLiteral(".pub"));
    if (!publicKey.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ".pub");
    WriteFile(FDir.filePath(QStringLiteral("authorized_keys")), publicKey.readAll(),
              QIODevice::Append);
}

}  // namespace testsupport
