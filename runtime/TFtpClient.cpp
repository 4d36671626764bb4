#include "TFtpClient.h"

#include "TCodePage.h"
#include "TError.h"
#include "TLineBreaks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

QString Failure(const QString& what, const QString& reason) {
    return what + QStringLiteral("\n") + reason;
}

bool IsFolderChanged(const TFtpReply& reply) {
    return reply.Code == 200 || reply.Code == 250;
}

// The IPv4 address of a host name, or 0. getaddrinfo has no time-out of its own, so it runs on
// a thread of its own that is left behind when the time is up or a stop is requested; it ends
// by itself later.
quint32 LookUpIPv4(const std::string& name, const QDeadlineTimer& deadline, const TFtpStop& stop) {
    struct TLookup {
        std::mutex Lock;
        std::condition_variable Done;
        bool Finished = false;
        quint32 Address = 0;
    };
    auto lookup = std::make_shared<TLookup>();
    std::thread([lookup, name] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        quint32 address = 0;
        if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) == 0 && found) {
            address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
        }
        if (found)
            ::freeaddrinfo(found);
        const std::lock_guard guard(lookup->Lock);
        lookup->Address = address;
        lookup->Finished = true;
        lookup->Done.notify_all();
    }).detach();
    std::unique_lock guard(lookup->Lock);
    while (!lookup->Done.wait_for(guard, std::chrono::milliseconds(TFtpStop::Slice(deadline)),
                                  [&] { return lookup->Finished; })) {
        stop.Check();
        if (deadline.hasExpired()) {
            throw TError(QStringLiteral("ホスト %1 の名前解決が時間内に終わりませんでした。")
                             .arg(QString::fromStdString(name)));
        }
    }
    return lookup->Address;
}

QString ConnectFailureText(int error) {
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
        case ECONNREFUSED:
            return QStringLiteral("接続を拒否されました（%1）").arg(system);
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
            return QStringLiteral("ネットワークエラーが発生しました（%1）").arg(system);
        case ETIMEDOUT:
            return QStringLiteral("時間内に応答がありませんでした（%1）").arg(system);
        default:
            return QStringLiteral("通信エラーが発生しました（%1）").arg(system);
    }
}

// Hands over the connections it accepts as QSslSocket, since TLS may start on them.
class TDataListener : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor)) {
            addPendingConnection(socket);
        } else {
            delete socket;
        }
    }
};

// Failures of a transfer's data connection that are no failure: the server closed it (the
// normal end of a listing), or a wait slice ran out just before.
bool IsOrdinaryDataEnd(const QSslSocket& data) {
    const QAbstractSocket::SocketError error = data.error();
    return error == QAbstractSocket::RemoteHostClosedError ||
           error == QAbstractSocket::UnknownSocketError ||
           error == QAbstractSocket::SocketTimeoutError;
}

// Everything a data connection holds back: plain bytes not yet encrypted and encrypted bytes
// not yet sent.
qint64 Pending(const QSslSocket& data) {
    return data.bytesToWrite() + data.encryptedBytesToWrite();
}

}  // namespace

TFtpClient::TFtpClient(int timeoutMs)
    : FTimeoutMs(timeoutMs),
      FControl(std::make_unique<QSslSocket>()),
      FReader(std::make_unique<TFtpReplyReader>(*FControl, FStop)) {}

TFtpClient::~TFtpClient() {
    FControl->abort();
}

void TFtpClient::Notify(const QString& text) const {
    if (FStatus)
        FStatus(text);
}

bool TFtpClient::IsConnected() const {
    return FControl->state() == QAbstractSocket::ConnectedState;
}

QString TFtpClient::TlsVersion() const {
    if (!FControl->isEncrypted())
        return {};
    switch (FControl->sessionProtocol()) {
        case QSsl::TlsV1_2:
            return QStringLiteral("TLSv1.2");
        case QSsl::TlsV1_3:
            return QStringLiteral("TLSv1.3");
        default:
            return QStringLiteral("TLS");
    }
}

void TFtpClient::BeginOperation() {
    FOperation = QDeadlineTimer(qint64(OperationTimeouts) * FTimeoutMs);
}

// A single wait may last the time-out, but never beyond the end of its operation.
QDeadlineTimer TFtpClient::ReadDeadline() const {
    return std::min(QDeadlineTimer(FTimeoutMs), FOperation);
}

void TFtpClient::CheckStop() {
    if (FStop.IsRequested()) {
        FControl->abort();
        throw TFtpAborted();
    }
}

QHostAddress TFtpClient::Resolve(const QString& host) {
    QHostAddress literal;
    if (literal.setAddress(host)) {
        if (literal.protocol() == QAbstractSocket::IPv4Protocol)
            return literal;
        throw TError(QStringLiteral("IPv4のアドレスではありません: ") + host);
    }
    const QByteArray ace = QUrl::toAce(host);
    const quint32 address =
        ace.isEmpty() ? 0 : LookUpIPv4(ace.toStdString(), ReadDeadline(), FStop);
    if (address == 0)
        throw TError(QStringLiteral("ホスト %1 が見つかりません。").arg(host));
    return QHostAddress(address);
}

// Connects by hand and gives the connection to the socket: Qt's own wait for a connection
// gives the attempt up when it times out, so it cannot be waited for in slices.
void TFtpClient::Open(QSslSocket& socket, const QHostAddress& address, quint16 port,
                      const QString& what) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw TError(Failure(what, ConnectFailureText(errno)));
    auto closed = qScopeGuard([fd] { ::close(fd); });
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address.toIPv4Address());
    int error = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : errno;
    const QDeadlineTimer deadline = ReadDeadline();
    while (error == EINPROGRESS || error == EINTR) {
        CheckStop();
        if (deadline.hasExpired())
            error = ETIMEDOUT;
        pollfd ready{fd, POLLOUT, 0};
        if (error != ETIMEDOUT && ::poll(&ready, 1, TFtpStop::Slice(deadline)) > 0) {
            socklen_t length = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        }
    }
    if (error != 0)
        throw TError(Failure(what, ConnectFailureText(error)));
    if (!socket.setSocketDescriptor(fd))
        throw TError(Failure(what, SocketFailureText(socket)));
    closed.dismiss();
}

void TFtpClient::Connect(const TFtpLogin& login) {
    // A socket that has spoken TLS cannot start plain again: each connection gets a new one.
    FControl->abort();
    FControlTls.reset();
    FReader.reset();
    FControl = std::make_unique<QSslSocket>();
    FReader = std::make_unique<TFtpReplyReader>(*FControl, FStop);
    FStop.Clear();
    FBinary = false;
    FTransferring = false;
    FPassive = login.Passive;
    FFeatures.clear();
    FUtf8Announced = false;
    FCodePageKnown = false;
    FNameCodePage = TCodePage::Utf8;
    FListedNames.clear();
    FReportedPaths.clear();
    FHost = login.Host;
    FPort = login.Port;
    FTls = login.Protocol == TFtpProtocol::FtpsExplicit ||
           login.Protocol == TFtpProtocol::FtpsImplicit;
    FAcceptedCertificate.clear();
    FTlsSession.clear();
    if (login.Protocol == TFtpProtocol::Sftp)
        throw TError(QStringLiteral("SFTP での接続にはまだ対応していません。"));
    BeginOperation();
    try {
        Notify(QStringLiteral("%1 のアドレスを調べています。").arg(login.Host));
        const QHostAddress address = Resolve(login.Host);
        Notify(QStringLiteral("%1:%2 に接続しています。").arg(address.toString()).arg(login.Port));
        Open(*FControl, address, login.Port, QStringLiteral("サーバーに接続できません。"));
        Notify(QStringLiteral("接続しました。"));
        if (login.Protocol == TFtpProtocol::FtpsImplicit)
            Secure(*FControl, TTlsUse::Control);
        Greet();
        if (login.Protocol == TFtpProtocol::FtpsExplicit)
            StartTls();
        Login(login);
        if (FTls)
            ProtectData();
        ReadFeatures();
    } catch (const TError&) {
        FControl->abort();
        throw;
    }
    Notify(QStringLiteral("ログインしました。"));
}

void TFtpClient::Greet() {
    const TFtpReply reply = ReadFinal();  // "ready in a few minutes" (120) may come first
    if (reply.Code != 220) {
        throw TError(Failure(QStringLiteral("サーバーが接続を受け付けませんでした。"), reply.Text));
    }
}

// Nothing else goes out before TLS is up: a server that refuses it is left at once, never
// spoken to in clear text.
void TFtpClient::StartTls() {
    const TFtpReply reply = Command(Line("AUTH TLS"));
    if (reply.Code != 234) {
        throw TError(Failure(QStringLiteral("サーバーが TLS による暗号化に応じないため、接続を"
                                            "やめました（暗号化しない FTP には切り替えません）。"),
                             reply.Text));
    }
    Secure(*FControl, TTlsUse::Control);
}

// Listings and files travel encrypted as well.
void TFtpClient::ProtectData() {
    for (const char* command : {"PBSZ 0", "PROT P"}) {
        const TFtpReply reply = Command(Line(command));
        if (!reply.IsCompletion()) {
            throw TError(Failure(QStringLiteral("サーバーがデータ接続の暗号化に応じませんでした。"),
                                 reply.Text));
        }
    }
}

void TFtpClient::Secure(QSslSocket& socket, TTlsUse use) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(FExtraAuthorities);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Sessions are kept so that data connections resume the control connection's, which
    // many servers require.
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    if (use == TTlsUse::Data)
        configuration.setSessionTicket(FTlsSession);
    socket.setSslConfiguration(configuration);
    socket.setPeerVerifyName(FHost);
    // The control connection's handlers go with its connection, not with the socket, which the
    // next Connect uses again.
    QObject* context = &socket;
    if (use == TTlsUse::Control) {
        FControlTls = std::make_unique<QObject>();
        context = FControlTls.get();
    }
    QObject::connect(&socket, &QSslSocket::sslErrors, context,
                     [this, &socket, use](const QList<QSslError>& errors) {
                         // Nothing may unwind through Qt's signal delivery.
                         try {
                             if (Accept(socket, errors, use))
                                 socket.ignoreSslErrors();
                         } catch (...) {
                             FRefusal = {QStringLiteral("証明書を確認できませんでした。")};
                         }
                     });
    // TLS 1.3 hands out tickets after the handshake, on any connection; the newest is used next.
    QObject::connect(&socket, &QSslSocket::newSessionTicketReceived, context, [this, &socket, use] {
        KeepSession(socket);
        if (use == TTlsUse::Data)
            FDataTicket = true;
    });
    if (use == TTlsUse::Data)
        FDataTicket = false;
    FRefusal.clear();
    FAsked = false;
    socket.startClientEncryption();
    QDeadlineTimer deadline = ReadDeadline();
    while (!socket.isEncrypted()) {
        CheckStop();
        if (FAsked) {
            FAsked = false;  // the time the user took to answer does not count
            BeginOperation();
            deadline = ReadDeadline();
        }
        if (!FRefusal.isEmpty()) {
            throw TError(
                QStringLiteral("サーバーの証明書を信頼できないため、接続をやめました。\n") +
                FRefusal.join(u'\n'));
        }
        if (socket.state() != QAbstractSocket::ConnectedState) {
            throw TError(
                Failure(QStringLiteral("TLS で接続できませんでした。"), socket.errorString()));
        }
        if (deadline.hasExpired())
            throw TError(QStringLiteral("TLS の接続が時間内に終わりませんでした。"));
        socket.waitForEncrypted(TFtpStop::Slice(deadline));
    }
    KeepSession(socket);
    if (use == TTlsUse::Control) {
        FAcceptedCertificate = CertificateFingerprint(socket.peerCertificate());
        Notify(QStringLiteral("%1 で暗号化しました。").arg(TlsVersion()));
    }
}

// Runs inside the handshake; a question to the user may block it for as long as the user takes.
bool TFtpClient::Accept(const QSslSocket& socket, const QList<QSslError>& errors, TTlsUse use) {
    const QSslCertificate certificate = socket.peerCertificate();
    // Data connections come from the server the control connection trusts, or not at all.
    if (use == TTlsUse::Data) {
        if (!certificate.isNull() && CertificateFingerprint(certificate) == FAcceptedCertificate)
            return true;
        FRefusal = MakeCertificateQuestion(FHost, FPort, certificate, errors).Reasons;
        return false;
    }
    return AskAboutCertificate(certificate, errors);
}

bool TFtpClient::AskAboutCertificate(const QSslCertificate& certificate,
                                     const QList<QSslError>& errors) {
    TCertificateQuestion question = MakeCertificateQuestion(FHost, FPort, certificate, errors);
    const std::optional<QString> trusted =
        FTrustStore ? FTrustStore->Find(FHost, FPort) : std::nullopt;
    if (!certificate.isNull() && trusted == question.Sha256)
        return true;
    question.Changed = trusted.has_value();
    if (question.Changed) {
        question.Reasons.prepend(QStringLiteral("以前に信頼した証明書とは別の証明書です。"));
    }
    TCertificateAnswer answer = TCertificateAnswer::Refuse;
    if (FAskCertificate && !certificate.isNull()) {
        answer = FAskCertificate(question);
        FAsked = true;
    }
    if (answer == TCertificateAnswer::Refuse) {
        FRefusal = question.Reasons;
        return false;
    }
    if (answer == TCertificateAnswer::TrustAlways && FTrustStore) {
        try {
            FTrustStore->Remember(FHost, FPort, question.Sha256);
        } catch (const TError& e) {
            Notify(QStringLiteral("信頼した証明書を記録できませんでした。\n") + e.Message());
        }
    }
    return true;
}

void TFtpClient::KeepSession(const QSslSocket& socket) {
    const QByteArray ticket = socket.sslConfiguration().sessionTicket();
    if (!ticket.isEmpty())
        FTlsSession = ticket;
}

void TFtpClient::Login(const TFtpLogin& login) {
    TFtpReply reply = Command(Line("USER", login.User));
    if (reply.Code == 331)
        reply = Command(Line("PASS", login.Password));
    if (reply.Code != 230 && reply.Code != 202) {
        throw TError(Failure(QStringLiteral("ログインできませんでした。"), reply.Text));
    }
}

void TFtpClient::ReadFeatures() {
    const TFtpReply reply = Command(Line("FEAT"));
    if (reply.Code != 211)
        return;  // a server without FEAT offers nothing beyond the basic commands
    // The features stand on the lines between "211-..." and "211 End".
    const QList<QByteArray> lines = reply.Bytes.split('\n');
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArray feature = lines[i].trimmed().split(' ').first().toUpper();
        if (!feature.isEmpty())
            FFeatures.insert(feature);
    }
    if (FFeatures.contains("UTF8")) {
        FUtf8Announced = true;
        FCodePageKnown = true;
        FNameCodePage = TCodePage::Utf8;
        // Some servers switch only when asked; the announcement holds whatever the answer.
        Command(Line("OPTS UTF8 ON"));
    }
}

void TFtpClient::Disconnect() {
    if (FControl->state() == QAbstractSocket::UnconnectedState)
        return;
    Notify(QStringLiteral("切断しています。"));
    FControl->abort();
    Notify(QStringLiteral("切断しました。"));
}

QByteArray TFtpClient::Line(const char* verb) const {
    return QByteArray(verb);
}

QByteArray TFtpClient::Line(const char* verb, const QString& argument) const {
    QByteArray bytes = FReportedPaths.value(argument, FListedNames.value(argument));
    if (bytes.isNull())
        bytes = Encode(argument, FNameCodePage);
    return QByteArray(verb) + ' ' + bytes;
}

QByteArray TFtpClient::Encode(const QString& name, int codePage) const {
    const QByteArray bytes = TCodePage::Encode(name, codePage);
    // A character the code page lacks would go out as "?", which servers take for a wildcard.
    if (TCodePage::Decode(bytes, codePage) != name) {
        throw TError(
            QStringLiteral("%1 はサーバーの文字コードで表せない文字を含んでいます。").arg(name));
    }
    return bytes;
}

// A name that is not ASCII tells which code page the server's names are in, unless the server
// has said so itself.
void TFtpClient::Learn(int codePage, const QByteArray& bytes) {
    if (FUtf8Announced || TCodePage::IsAscii(bytes))
        return;
    FNameCodePage = codePage;
    FCodePageKnown = true;
}

void TFtpClient::Send(const QByteArray& line) {
    // A line break inside a name would smuggle a second command to the server.
    if (std::any_of(line.begin(), line.end(), TLineBreaks<char>::IsBreak))
        throw TError(QStringLiteral("改行を含む名前は使えません。"));
    if (FTransferring)
        throw TError(QStringLiteral("転送中は他の要求を送れません。"));
    if (!IsConnected())
        throw TError(QStringLiteral("サーバーに接続していません。"));
    FControl->write(line + "\r\n");
    const QDeadlineTimer deadline = ReadDeadline();
    while (Pending(*FControl) > 0) {
        CheckStop();
        if (deadline.hasExpired() || (!FControl->waitForBytesWritten(TFtpStop::Slice(deadline)) &&
                                      FControl->state() != QAbstractSocket::ConnectedState)) {
            const QString reason = SocketFailureText(*FControl);
            FControl->abort();
            throw TError(Failure(QStringLiteral("コマンドを送れませんでした。"), reason));
        }
    }
}

TFtpReply TFtpClient::Read() {
    try {
        return FReader->Read(ReadDeadline());
    } catch (const TError&) {
        // A reply missed or half read would be taken for the answer to the next command.
        FControl->abort();
        throw;
    }
}

TFtpReply TFtpClient::ReadFinal() {
    TFtpReply reply = Read();
    for (int preliminary = 1; reply.IsPreliminary(); ++preliminary) {
        if (preliminary > MaxPreliminaryReplies) {
            FControl->abort();
            throw TError(
                Failure(QStringLiteral("サーバーが途中経過の応答ばかりを返します。"), reply.Text));
        }
        reply = Read();
    }
    return reply;
}

TFtpReply TFtpClient::Command(const QByteArray& line) {
    Send(line);
    return ReadFinal();
}

QString TFtpClient::Pwd() {
    BeginOperation();
    const TFtpReply reply = Command(Line("PWD"));
    const std::optional<QByteArray> bytes =
        reply.Code == 257 ? QuotedPath(reply.Bytes) : std::nullopt;
    if (!bytes) {
        throw TError(Failure(QStringLiteral("現在のフォルダを取得できませんでした。"), reply.Text));
    }
    Learn(TFtpListParser::CodePageOf(*bytes), *bytes);
    const QString path = TFtpListParser::Decode(*bytes);
    FReportedPaths.insert(path, *bytes);
    return path;
}

void TFtpClient::ChangeFolder(const TFtpReply& reply) {
    if (!IsFolderChanged(reply)) {
        throw TError(Failure(QStringLiteral("フォルダを変更できませんでした。"), reply.Text));
    }
}

void TFtpClient::Cwd(const QString& path) {
    BeginOperation();
    const QByteArray line = Line("CWD", path);
    TFtpReply reply = Command(line);
    // Until a name has shown the server's code page, a refused path gets one more try in
    // Shift_JIS, the other encoding Japanese servers speak; a refused change alters nothing.
    if (!IsFolderChanged(reply) && !FCodePageKnown) {
        QByteArray other;
        try {
            other = QByteArray("CWD ") + Encode(path, TCodePage::ShiftJis);
        } catch (const TError&) {
            // not a Shift_JIS name either; the first refusal stands
        }
        if (!other.isEmpty() && other != line) {
            const TFtpReply second = Command(other);
            if (IsFolderChanged(second)) {
                reply = second;
                FNameCodePage = TCodePage::ShiftJis;
                FCodePageKnown = true;
            }
        }
    }
    ChangeFolder(reply);
}

void TFtpClient::Cdup() {
    BeginOperation();
    ChangeFolder(Command(Line("CDUP")));
}

void TFtpClient::SetBinaryType() {
    if (FBinary)
        return;
    const TFtpReply reply = Command(Line("TYPE I"));
    if (!reply.IsCompletion()) {
        throw TError(Failure(QStringLiteral("転送モードを設定できませんでした。"), reply.Text));
    }
    FBinary = true;
}

std::unique_ptr<QSslSocket> TFtpClient::OpenData(const QByteArray& command) {
    SetBinaryType();
    std::unique_ptr<QSslSocket> data =
        FPassive ? OpenPassiveData(command) : OpenActiveData(command);
    FTransferring = true;
    if (FTls) {
        try {
            Secure(*data, TTlsUse::Data);
        } catch (const TFtpAborted&) {
            AbandonTransfer();
            throw;
        } catch (const TError& e) {
            FailTransfer(*data, e.Message());
        }
    }
    BeginTransfer();
    return data;
}

void TFtpClient::BeginTransfer() {
    FTransferStart = QDeadlineTimer::current();
    AllowTransferOf(0);
}

void TFtpClient::AllowTransferOf(qint64 bytes) {
    FOperation = FTransferStart + (FTimeoutMs + bytes * 1000 / MinTransferBytesPerSecond);
}

QDeadlineTimer TFtpClient::DataDeadline(const QDeadlineTimer& idle) const {
    return std::min(idle, FOperation);
}

void TFtpClient::CheckData(QSslSocket& data, const QDeadlineTimer& idle, const QString& lateText) {
    if (FStop.IsRequested()) {
        data.abort();
        AbandonTransfer();
        throw TFtpAborted();
    }
    if (DataDeadline(idle).hasExpired()) {
        data.abort();
        FailTransfer(data, lateText);
    }
}

std::unique_ptr<QSslSocket> TFtpClient::OpenActiveData(const QByteArray& command) {
    TDataListener listener;
    const QHostAddress local = FControl->localAddress();
    if (!listener.listen(local, 0)) {
        throw TError(Failure(QStringLiteral("データ接続の待ち受けを始められませんでした。"),
                             listener.errorString()));
    }
    const quint32 ip = local.toIPv4Address();
    const quint16 port = listener.serverPort();
    TFtpReply reply = Command(QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                                  .arg(ip >> 24)
                                  .arg((ip >> 16) & 0xff)
                                  .arg((ip >> 8) & 0xff)
                                  .arg(ip & 0xff)
                                  .arg(port >> 8)
                                  .arg(port & 0xff)
                                  .toLatin1());
    if (!reply.IsCompletion()) {
        throw TError(Failure(QStringLiteral("データ接続を準備できませんでした。"), reply.Text));
    }
    SendTransferCommand(command);
    // Only the server itself may connect; anyone else who finds the port is turned away.
    const QDeadlineTimer deadline = ReadDeadline();
    while (!deadline.hasExpired()) {
        CheckStop();
        // One wake-up may queue several connections, and waiting only sees new ones.
        if (listener.hasPendingConnections() ||
            listener.waitForNewConnection(TFtpStop::Slice(deadline))) {
            std::unique_ptr<QSslSocket> data(
                static_cast<QSslSocket*>(listener.nextPendingConnection()));
            if (data->peerAddress().isEqual(FControl->peerAddress(),
                                            QHostAddress::ConvertV4MappedToIPv4)) {
                data->setParent(nullptr);
                return data;
            }
            data->abort();
            continue;
        }
        if (FReader->HasLine()) {
            reply = Read();
            throw TError(Failure(QStringLiteral("データ接続ができませんでした。"), reply.Text));
        }
        if (!IsConnected()) {
            throw TError(Failure(QStringLiteral("データ接続ができませんでした。"),
                                 SocketFailureText(*FControl)));
        }
    }
    // The server's answer to the command is still due; the session cannot be trusted after it.
    FControl->abort();
    throw TError(QStringLiteral("サーバーからのデータ接続が時間内にありませんでした。"));
}

// The port the server listens on for the next data connection: EPSV where FEAT offers it,
// otherwise (or when it is refused) PASV.
quint16 TFtpClient::PassivePort() {
    uint port = 0;
    if (FFeatures.contains("EPSV")) {
        // "229 Entering Extended Passive Mode (|||6446|)"
        static const QRegularExpression extended(QStringLiteral("\\((.)\\1\\1(\\d{1,5})\\1\\)"));
        const TFtpReply reply = Command(Line("EPSV"));
        const QRegularExpressionMatch m = extended.match(reply.Text);
        if (reply.Code == 229 && m.hasMatch())
            port = m.captured(2).toUInt();
    }
    if (port == 0) {
        // "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)"
        static const QRegularExpression classic(
            QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
        const TFtpReply reply = Command(Line("PASV"));
        const QRegularExpressionMatch m = classic.match(reply.Text);
        if (reply.Code != 227 || !m.hasMatch()) {
            throw TError(Failure(QStringLiteral("パッシブモードにできませんでした。"), reply.Text));
        }
        port = m.captured(5).toUInt() * 256 + m.captured(6).toUInt();
    }
    if (port == 0 || port > 65535)
        throw TError(QStringLiteral("サーバーが示したポート番号が正しくありません。"));
    return quint16(port);
}

std::unique_ptr<QSslSocket> TFtpClient::OpenPassiveData(const QByteArray& command) {
    const quint16 port = PassivePort();
    // Always the server's own address, never one a PASV reply names: behind a router that is
    // a private address, and elsewhere it could be anyone's.
    auto data = std::make_unique<QSslSocket>();
    Open(*data, FControl->peerAddress(), port, QStringLiteral("データ接続ができませんでした。"));
    SendTransferCommand(command);
    return data;
}

// A transfer command is answered by a preliminary reply first, the final one after the data.
void TFtpClient::SendTransferCommand(const QByteArray& command) {
    Send(command);
    const TFtpReply reply = Read();
    if (!reply.IsPreliminary()) {
        throw TError(Failure(QStringLiteral("サーバーが要求を受け付けませんでした。"), reply.Text));
    }
}

void TFtpClient::FinishTransfer() {
    FTransferring = false;
    BeginOperation();  // the server's word after the data has a time of its own
    const TFtpReply reply = ReadFinal();
    if (!reply.IsCompletion()) {
        throw TError(Failure(QStringLiteral("転送が完了しませんでした。"), reply.Text));
    }
    Notify(QStringLiteral("転送が終了しました。"));
}

void TFtpClient::FailTransfer(QSslSocket& data, const QString& reason) {
    data.abort();
    FTransferring = false;
    BeginOperation();
    // The server answers a broken transfer on the control connection; its words say the most.
    QString message = Failure(QStringLiteral("転送が完了しませんでした。"), reason);
    try {
        message += QStringLiteral("\n") + Read().Text;
    } catch (const TError&) {
        // no answer came; Read has closed the session
    }
    throw TError(message);
}

QList<TFtpListEntry> TFtpClient::List(const QDateTime& now) {
    BeginOperation();
    std::unique_ptr<QSslSocket> data = OpenData(Line("LIST"));
    const auto abandoned = qScopeGuard([this] { AbandonTransfer(); });
    Notify(QStringLiteral("一覧の転送を開始します。"));
    // A TLS peer may end the listing with its close_notify and keep the connection open.
    bool closedByPeer = false;
    QObject::connect(data.get(), &QAbstractSocket::errorOccurred, data.get(),
                     [&closedByPeer](QAbstractSocket::SocketError error) {
                         if (error == QAbstractSocket::RemoteHostClosedError)
                             closedByPeer = true;
                     });
    QByteArray listing;
    QDeadlineTimer idle(FTimeoutMs);
    const QString lateText = QStringLiteral("一覧の受信が時間内に終わりませんでした。");
    for (;;) {
        const QByteArray chunk = data->readAll();
        if (!chunk.isEmpty()) {
            listing += chunk;
            idle.setRemainingTime(FTimeoutMs);
            AllowTransferOf(listing.size());
        }
        if (listing.size() > MaxListingBytes) {
            FailTransfer(*data,
                         QStringLiteral("一覧が大きすぎます（%1バイト超）。").arg(MaxListingBytes));
        }
        if (data->state() != QAbstractSocket::ConnectedState || closedByPeer)
            break;
        CheckData(*data, idle, lateText);
        data->waitForReadyRead(TFtpStop::Slice(DataDeadline(idle)));
    }
    if (!IsOrdinaryDataEnd(*data))
        FailTransfer(*data, SocketFailureText(*data));
    CloseData(*data, idle, lateText);
    FinishTransfer();
    QList<TFtpListEntry> entries = TFtpListParser::Parse(listing, now);
    RememberNames(entries);
    return entries;
}

// Keeps the names of a listing in the bytes they came in, and learns the server's code page
// from them: one name in Shift_JIS decides, since UTF-8 names are never read as Shift_JIS.
void TFtpClient::RememberNames(const QList<TFtpListEntry>& entries) {
    FListedNames.clear();
    int codePage = 0;
    QByteArray sample;
    for (const TFtpListEntry& entry : entries) {
        const QByteArray bytes = TCodePage::Encode(entry.Name, entry.CodePage);
        FListedNames.insert(entry.Name, bytes);
        if (!TCodePage::IsAscii(bytes) && codePage != TCodePage::ShiftJis) {
            codePage = entry.CodePage;
            sample = bytes;
        }
    }
    if (codePage != 0)
        Learn(codePage, sample);
}

void TFtpClient::Store(const QString& localFile, const QString& remoteName) {
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TError(Failure(QStringLiteral("ファイル %1 を開けません。").arg(localFile),
                             file.errorString()));
    }
    const QString name = remoteName.isEmpty() ? QFileInfo(localFile).fileName() : remoteName;
    BeginOperation();
    std::unique_ptr<QSslSocket> data = OpenData(Line("STOR", name));
    const auto abandoned = qScopeGuard([this] { AbandonTransfer(); });
    Notify(QStringLiteral("%1 の転送を開始します。").arg(name));
    const qint64 total = file.size();
    AllowTransferOf(total);
    const QString lateText = QStringLiteral("ファイルの送信が時間内に終わりませんでした。");
    qint64 written = 0;
    auto report = [&] {
        if (FProgress)
            FProgress(std::max<qint64>(0, written - Pending(*data)), total);  // TLS adds bytes
    };
    QByteArray buffer(StoreChunkBytes, Qt::Uninitialized);
    QDeadlineTimer idle(FTimeoutMs);
    // One chunk stays queued in the socket while the next is read, so the line never idles.
    auto drainTo = [&](qint64 pending) {
        while (Pending(*data) > pending) {
            CheckData(*data, idle, lateText);
            if (data->waitForBytesWritten(TFtpStop::Slice(DataDeadline(idle)))) {
                idle.setRemainingTime(FTimeoutMs);
            } else if (data->state() != QAbstractSocket::ConnectedState) {
                FailTransfer(*data, SocketFailureText(*data));
            }
        }
    };
    for (;;) {
        const qint64 count = file.read(buffer.data(), buffer.size());
        if (count < 0) {
            FailTransfer(*data, QStringLiteral("ファイル %1 を読めません（%2）。")
                                    .arg(localFile, file.errorString()));
        }
        if (count == 0)
            break;
        data->write(buffer.constData(), count);
        written += count;
        drainTo(StoreChunkBytes);
        report();
    }
    drainTo(0);
    report();
    CloseData(*data, idle, lateText);
    FinishTransfer();
}

// Ends this side of a data connection: with TLS by a close_notify, which some servers wait
// for before they give their final reply.
void TFtpClient::CloseData(QSslSocket& data, const QDeadlineTimer& idle, const QString& lateText) {
    AwaitTicket(data, idle, lateText);
    data.disconnectFromHost();
    while (data.state() != QAbstractSocket::UnconnectedState) {
        CheckData(data, idle, lateText);
        data.waitForDisconnected(TFtpStop::Slice(DataDeadline(idle)));
    }
}

// A TLS 1.3 server that hands out tickets sends one on each data connection after the
// handshake. Closing the connection before it has been read would reset it (unread bytes) and
// can cost the server the end of a stored file, so it is waited for, briefly.
void TFtpClient::AwaitTicket(QSslSocket& data, const QDeadlineTimer& idle,
                             const QString& lateText) {
    if (data.sessionProtocol() != QSsl::TlsV1_3 || FTlsSession.isEmpty())
        return;
    const QDeadlineTimer deadline(TicketWaitMs);
    while (!FDataTicket && !deadline.hasExpired() &&
           data.state() == QAbstractSocket::ConnectedState) {
        CheckData(data, idle, lateText);
        data.waitForReadyRead(TFtpStop::Slice(std::min(deadline, DataDeadline(idle))));
    }
}

// A transfer left without its final reply (a handler threw) leaves a reply due that would be
// taken for the answer to the next command: the session ends.
void TFtpClient::AbandonTransfer() {
    if (!FTransferring)
        return;
    FTransferring = false;
    FControl->abort();
}
