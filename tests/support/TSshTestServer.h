#pragma once
// OpenSSH's sshd on 127.0.0.1 for the SFTP tests: its own host key, configuration and
// authorized keys in a temporary folder, SFTP sessions starting in a home folder there, and a
// client home whose ~/.ssh the tests fill (known_hosts, key files). Logins are as the current
// user; stopped when the object goes and killed with the test process if that dies first.

#include "TFtpClient.h"
#include "TFtpConfig.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TSshTestServer {
public:
    static bool IsInstalled();

    // How passwords are asked for: the password method, or only keyboard-interactive through
    // PAM, as many servers do.
    enum class TPasswords { PasswordMethod, KeyboardInteractive };

    // Starts sshd on a free port and waits until it listens; throws std::runtime_error
    // otherwise.
    explicit TSshTestServer(TPasswords passwords = TPasswords::PasswordMethod);
    ~TSshTestServer();

    quint16 Port() const { return FPort; }
    // The current user on 127.0.0.1 with no password.
    TFtpLogin Login() const;
    // The project settings of the same login, with empty folders.
    TFtpConfig Config() const;
    // The folder SFTP sessions start in, as a local path (the server shares this machine).
    QString Home() const { return FHome; }
    // What HOME is set to for the client: ~/.ssh is ClientHome()/.ssh.
    QString ClientHome() const { return FClientHome; }
    QString SshFolder() const { return FClientHome + QStringLiteral("/.ssh"); }
    // "ssh-ed25519 SHA256:..." of the host key, as the client reports it.
    QString HostKeyFingerprint() const { return FHostKeyFingerprint; }
    // Records the host key in the client's known_hosts under "[127.0.0.1]:port", hashed as
    // OpenSSH's HashKnownHosts writes it or plain.
    void TrustHostKey(bool hashed) const;
    // Records another key of the same type for this host: the server's key has "changed".
    void TrustOtherHostKey() const;
    // Makes a key pair at path (passphrase may be empty) and authorizes its public half.
    void AddAuthorizedKey(const QString& path, const QString& passphrase = {}) const;
    // Ends the server and every connection it has at once.
    void Kill();

private:
    void WriteConfig();
    void Start();

    TPasswords FPasswords;
    QTemporaryDir FDir;
    QString FHome;
    QString FClientHome;
    QString FHostKey;
    QString FHostKeyFingerprint;
    QString FUser;
    quint16 FPort = 0;
    QProcess FProcess;
};

// Makes a key pair with ssh-keygen (ed25519, or RSA in PEM form); throws std::runtime_error
// when it fails.
void MakeSshKey(const QString& path, const QString& passphrase = {}, bool rsaPem = false);
// Appends the public key file's key to a known_hosts file under "[127.0.0.1]:port", hashed as
// OpenSSH's HashKnownHosts writes it or plain.
void RecordKnownHost(const QString& knownHosts, quint16 port, const QString& publicKeyFile,
                     bool hashed);

}  // namespace testsupport
