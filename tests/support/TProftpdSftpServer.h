#pragma once
// ProFTPD's SFTP module on 127.0.0.1, for password logins without system accounts: one
// virtual user in a password file of the test's own, home folder in a temporary folder shown
// as "/". ProFTPD is unpacked into the build folder on first use, never installed (it
// conflicts with vsftpd). Stopped when the object goes, killed with the test process.

#include "TFtpClient.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TProftpdSftpServer {
public:
    // Unpacks ProFTPD when needed; false when it cannot be had or run here (not root).
    static bool IsAvailable();

    // Starts the server and waits until it listens; throws std::runtime_error otherwise.
    TProftpdSftpServer();
    ~TProftpdSftpServer();

    quint16 Port() const { return FPort; }
    // The virtual user with its password.
    TFtpLogin Login() const;
    // The local path of the user's home.
    QString Home() const { return FHome; }
    // The public host key file, for known_hosts.
    QString HostPublicKey() const { return FHostKey + QStringLiteral(".pub"); }

private:
    void WriteConfig();
    void Start();
    void Kill();

    QTemporaryDir FDir;
    QString FHome;
    QString FHostKey;
    quint16 FPort = 0;
    QProcess FProcess;
};

}  // namespace testsupport
