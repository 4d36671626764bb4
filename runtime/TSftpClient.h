#pragma once
// The SFTP client of the publishing windows, on libssh: the server's host key checked against
// OpenSSH's ~/.ssh/known_hosts, login with the agent's keys, the default key files of ~/.ssh and
// then the password (or keyboard-interactive answered with it), and the same folder requests,
// listing and stores as the FTP client. The TCP connection is the client's own, so that a stop
// from another thread can cut it at once: every blocking libssh call then returns and the
// request ends with TFtpAborted. Names are UTF-8.

#include "TFtpClient.h"
#include "TFtpStop.h"
#include "TRemoteClient.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

struct ssh_session_struct;
struct sftp_session_struct;

// What the user is shown about a host key that known_hosts does not list.
struct THostKeyQuestion {
    QString Host;
    quint16 Port = 0;
    QString KeyType;  // "ssh-ed25519"
    QString Sha256;   // "SHA256:..." as OpenSSH prints it
};

class TSftpClient : public TRemoteClient {
public:
    // Yes: the key is trusted and appended to known_hosts.
    using THostKeyHandler = std::function<bool(const THostKeyQuestion&)>;
    // The passphrase of a key file; nullopt: the key is skipped.
    using TPassphraseHandler = std::function<std::optional<QString>(const QString& keyFile)>;

    static constexpr qint64 StoreChunkBytes = 64 * 1024;
    static constexpr int PassphraseAttempts = 3;
    // Rounds of keyboard-interactive prompts answered before giving up.
    static constexpr int PromptRounds = 3;

    explicit TSftpClient(int timeoutMs = TFtpClient::DefaultTimeoutMs);
    ~TSftpClient() override;
    TSftpClient(const TSftpClient&) = delete;
    TSftpClient& operator=(const TSftpClient&) = delete;

    void SetStatusHandler(TStatusHandler handler) override { FStatus = std::move(handler); }
    void SetProgressHandler(TProgressHandler handler) override { FProgress = std::move(handler); }
    // Without a handler an unknown host key is refused.
    void SetHostKeyHandler(THostKeyHandler handler) { FAskHostKey = std::move(handler); }
    // Without a handler a key that needs a passphrase is skipped.
    void SetPassphraseHandler(TPassphraseHandler handler) { FAskPassphrase = std::move(handler); }
    void RequestAbort() override;

    // Connects, checks the host key, logs in and opens the SFTP channel in the login's home.
    void Connect(const TFtpLogin& login) override;
    bool IsConnected() const override;
    void Disconnect() override;

    QString Pwd() override;
    void Cwd(const QString& path) override;
    void Cdup() override;
    QList<TFtpListEntry> List(const QDateTime& now = QDateTime::currentDateTime()) override;
    void Store(const QString& localFile, const QString& remoteName) override;

    // ~/.ssh of the user (HOME), where known_hosts and the key files are looked for.
    static QString SshFolder();

private:
    void Notify(const QString& text) const;
    int OpenSocket(const QString& host, quint16 port);
    void CheckHostKey(const QString& host, quint16 port);
    void Authenticate(const QString& password);
    bool TryAgent(QStringList& tried);
    bool TryKeyFile(const QString& file, QStringList& tried);
    bool TryPassword(const QString& password, bool interactive, QStringList& tried);
    int AnswerPrompts(const QByteArray& password);
    void OpenSftp();
    // The libssh error of the last call, or TFtpAborted after a stop.
    [[noreturn]] void Fail(const QString& what);
    [[noreturn]] void FailSftp(const QString& what, const QString& path);
    void RequireConnection() const;
    QString Resolve(const QString& path) const;
    QString Canonical(const QString& path);

    int FTimeoutMs;
    TStatusHandler FStatus;
    TProgressHandler FProgress;
    THostKeyHandler FAskHostKey;
    TPassphraseHandler FAskPassphrase;
    TFtpStop FStop;
    std::mutex FSocketMutex;  // guards FSocket against a stop from another thread
    int FSocket = -1;
    ssh_session_struct* FSession = nullptr;
    sftp_session_struct* FSftp = nullptr;
    QString FCurrent;  // the current folder, absolute
};
