#pragma once
// The FTP client of the publishing windows: one blocking session (RFC 959) on QtNetwork with
// login on connect, folder requests, a parsed detailed listing and binary stores over active or
// passive data connections, in plain FTP or over TLS (RFC 4217, explicit or implicit). Names go
// out in the encoding the server speaks. Every wait is bounded by the time-out and by the
// deadline of the operation it belongs to, and ends early on a stop request from another
// thread; failures are TError (TFtpAborted after a stop).

#include "TCertificateTrust.h"
#include "TFtpListParser.h"
#include "TFtpProtocol.h"
#include "TFtpReply.h"
#include "TFtpStop.h"
#include "TRemoteClient.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QSet>
#include <QSslCertificate>
#include <QSslSocket>
#include <QString>
#include <functional>
#include <memory>

// What the client needs to reach and log in to a server.
struct TFtpLogin {
    QString Host;
    QString User;
    QString Password;
    quint16 Port = 21;
    bool Passive = false;  // the client opens the data connections (EPSV or PASV)
    TFtpProtocol Protocol = TFtpProtocol::Ftp;
};

class TFtpClient : public TRemoteClient {
public:
    using TStatusHandler = std::function<void(const QString&)>;
    // Bytes of the file being stored that are handed to the network so far, and its size.
    using TProgressHandler = std::function<void(qint64 sent, qint64 total)>;

    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 MaxListingBytes = 64LL * 1024 * 1024;
    static constexpr qint64 StoreChunkBytes = 256 * 1024;
    // Connecting with the login, and each command, may take this many time-outs in all.
    static constexpr int OperationTimeouts = 3;
    // A transfer may take one time-out plus the time its bytes need at this rate: a server
    // that trickles is cut off however steadily it trickles.
    static constexpr qint64 MinTransferBytesPerSecond = 16 * 1024;
    // Preliminary (1xx) replies taken before a final one.
    static constexpr int MaxPreliminaryReplies = 5;
    // How long a TLS 1.3 data connection waits for its session ticket before it is closed.
    static constexpr int TicketWaitMs = 1000;

    // timeoutMs bounds each wait: resolving the host, connecting, every reply, every step of a
    // data transfer.
    explicit TFtpClient(int timeoutMs = DefaultTimeoutMs);
    ~TFtpClient() override;
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    void SetStatusHandler(TStatusHandler handler) override { FStatus = std::move(handler); }
    // Called after each chunk of a store. No request may be made from inside it.
    void SetProgressHandler(TProgressHandler handler) override { FProgress = std::move(handler); }
    // Asked about a server certificate that is not trusted; without a handler such a
    // certificate is refused.
    void SetCertificateHandler(TCertificateHandler handler) {
        FAskCertificate = std::move(handler);
    }
    // Where "always" answers are looked up and kept; none: nothing is remembered. The store
    // must outlive the client.
    void SetTrustStore(TCertificateTrustStore* store) { FTrustStore = store; }
    // Authorities trusted besides the system's.
    void SetExtraAuthorities(const QList<QSslCertificate>& authorities) {
        FExtraAuthorities = authorities;
    }
    // From any thread: the wait in progress ends within a fraction of a second with
    // TFtpAborted, the connection is dropped, and so is every later request until the next
    // Connect.
    void RequestAbort() override { FStop.Request(); }

    // Connects, secures the connection for FTPS (USER and PASS never cross in clear text: a
    // server that refuses TLS is left at once), logs in (USER, and PASS when the server asks
    // for it) and asks for the server's features (FEAT), switching to UTF-8 names where it
    // announces them.
    void Connect(const TFtpLogin& login) override;
    bool IsConnected() const override;
    // Closes the control connection without QUIT.
    void Disconnect() override;

    QString Pwd() override;
    void Cwd(const QString& path) override;
    void Cdup() override;
    // A detailed listing (LIST) of the current folder; "now" dates the entries that carry a time
    // instead of a year.
    QList<TFtpListEntry> List(const QDateTime& now = QDateTime::currentDateTime()) override;
    // Stores the local file's bytes under remoteName (the local file's name when empty).
    void Store(const QString& localFile, const QString& remoteName) override;

    // The code page names are sent in: 65001 when the server announced UTF8, otherwise the one
    // its names were last read in (65001 until a name says otherwise).
    int NameCodePage() const { return FNameCodePage; }

    // The TLS version of the control connection ("TLSv1.3"), empty without TLS.
    QString TlsVersion() const;

private:
    enum class TTlsUse { Control, Data };

    void Notify(const QString& text) const;
    void BeginOperation();
    QDeadlineTimer ReadDeadline() const;
    void CheckStop();
    void Open(QSslSocket& socket, const QHostAddress& address, quint16 port, const QString& what);
    void Secure(QSslSocket& socket, TTlsUse use);
    bool Accept(const QSslSocket& socket, const QList<QSslError>& errors, TTlsUse use);
    bool AskAboutCertificate(const QSslCertificate& certificate, const QList<QSslError>& errors);
    void KeepSession(const QSslSocket& socket);
    void Greet();
    void StartTls();
    void ProtectData();
    QByteArray Line(const char* verb) const;
    QByteArray Line(const char* verb, const QString& argument) const;
    QByteArray Encode(const QString& name, int codePage) const;
    void Learn(int codePage, const QByteArray& bytes);
    void Send(const QByteArray& line);
    TFtpReply Read();
    // The final reply, after at most MaxPreliminaryReplies preliminary ones.
    TFtpReply ReadFinal();
    TFtpReply Command(const QByteArray& line);
    void Login(const TFtpLogin& login);
    void ReadFeatures();
    void ChangeFolder(const TFtpReply& reply);
    QHostAddress Resolve(const QString& host);
    void SetBinaryType();
    std::unique_ptr<QSslSocket> OpenData(const QByteArray& command);
    std::unique_ptr<QSslSocket> OpenActiveData(const QByteArray& command);
    std::unique_ptr<QSslSocket> OpenPassiveData(const QByteArray& command);
    void SendTransferCommand(const QByteArray& command);
    void BeginTransfer();
    void AllowTransferOf(qint64 bytes);
    // One slice of waiting on a data connection is due: a stop request or a transfer that is
    // late (nothing moved for the time-out, or slower than the minimum rate) ends it here.
    void CheckData(QSslSocket& data, const QDeadlineTimer& idle, const QString& lateText);
    QDeadlineTimer DataDeadline(const QDeadlineTimer& idle) const;
    void CloseData(QSslSocket& data, const QDeadlineTimer& idle, const QString& lateText);
    void AwaitTicket(QSslSocket& data, const QDeadlineTimer& idle, const QString& lateText);
    quint16 PassivePort();
    void FinishTransfer();
    [[noreturn]] void FailTransfer(QSslSocket& data, const QString& reason);
    void AbandonTransfer();
    void RememberNames(const QList<TFtpListEntry>& entries);

    int FTimeoutMs;
    TStatusHandler FStatus;
    TProgressHandler FProgress;
    TCertificateHandler FAskCertificate;
    TCertificateTrustStore* FTrustStore = nullptr;
    QList<QSslCertificate> FExtraAuthorities;
    TFtpStop FStop;
    QDeadlineTimer FOperation;      // the end of the current operation
    QDeadlineTimer FTransferStart;  // when the current transfer began
    QString FHost;                  // as the user gave it: the name the certificate must carry
    quint16 FPort = 0;
    bool FTls = false;
    bool FAsked = false;           // a certificate question held the handshake up
    bool FDataTicket = false;      // the current data connection has had its ticket
    QStringList FRefusal;          // why the certificate was refused
    QString FAcceptedCertificate;  // the fingerprint data connections must show too
    QByteArray FTlsSession;        // the newest session ticket, for the next data connection
    std::unique_ptr<QSslSocket> FControl;
    std::unique_ptr<QObject> FControlTls;  // holds the control connection's TLS handlers
    std::unique_ptr<TFtpReplyReader> FReader;
    bool FBinary = false;
    bool FPassive = false;
    bool FTransferring = false;  // between a transfer command and its final reply
    QSet<QByteArray> FFeatures;  // the first word of each FEAT line, upper case
    bool FUtf8Announced = false;
    bool FCodePageKnown = false;  // announced, or learned from a name that is not ASCII
    int FNameCodePage = 65001;
    // Names and paths as the server sent them, so that they go back byte for byte even where
    // a code page has two byte forms for one character.
    QHash<QString, QByteArray> FListedNames;
    QHash<QString, QByteArray> FReportedPaths;
};
