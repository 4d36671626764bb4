#include "TSftpClient.h"

#include "TError.h"
#include "TKnownHosts.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

namespace {

// The default key files, in the order OpenSSH tries them.
constexpr std::array KeyFiles = {"id_ed25519", "id_ecdsa", "id_rsa"};

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// "drwxr-xr-x" of an entry, as a Unix listing shows it.
QString ModeText(sftp_attributes attributes) {
    QString text;
    switch (attributes->type) {
        case SSH_FILEXFER_TYPE_DIRECTORY:
            text = u'd';
            break;
        case SSH_FILEXFER_TYPE_SYMLINK:
            text = u'l';
            break;
        default:
            text = u'-';
    }
    const char* letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        text += (attributes->permissions & (0400u >> i)) ? QChar(letters[i]) : u'-';
    return text;
}

// Called by libssh when a key file is encrypted: no passphrase is given here, the caller asks
// the user and imports the file again.
int NoPassphrase(const char*, char*, size_t, int, int, void* userdata) {
    *static_cast<bool*>(userdata) = true;
    return SSH_ERROR;
}

}  // namespace

TSftpClient::TSftpClient(int timeoutMs) : FTimeoutMs(timeoutMs) {}

TSftpClient::~TSftpClient() {
    Disconnect();
}

QString TSftpClient::SshFolder() {
    return QDir::homePath() + QStringLiteral("/.ssh");
}

void TSftpClient::Notify(const QString& text) const {
    if (FStatus)
        FStatus(text);
}

// The socket is cut rather than closed: it stays this client's until Disconnect, so no other
// connection can be given its number meanwhile.
void TSftpClient::RequestAbort() {
    FStop.Request();
    const std::lock_guard lock(FSocketMutex);
    if (FSocket >= 0)
        ::shutdown(FSocket, SHUT_RDWR);
}

bool TSftpClient::IsConnected() const {
    return FSftp != nullptr && ssh_is_connected(FSession);
}

void TSftpClient::Disconnect() {
    {
        const std::lock_guard lock(FSocketMutex);
        if (FSession == nullptr && FSocket >= 0)
            ::close(FSocket);  // not handed to libssh yet
        FSocket = -1;
    }
    if (FSftp != nullptr)
        sftp_free(FSftp);
    FSftp = nullptr;
    if (FSession != nullptr) {
        ssh_disconnect(FSession);
        ssh_free(FSession);  // closes the socket
    }
    FSession = nullptr;
}

void TSftpClient::Connect(const TFtpLogin& login) {
    Disconnect();
    FStop.Clear();
    const QString where = login.Host + u':' + QString::number(login.Port);
    Notify(where + QStringLiteral(" に接続しています..."));
    const int socket = OpenSocket(login.Host, login.Port);
    FSession = ssh_new();
    if (FSession == nullptr) {
        Disconnect();
        throw TError(QStringLiteral("SSH の準備ができませんでした。"));
    }
    const unsigned int port = login.Port;
    const long timeout = std::max(1, FTimeoutMs / 1000);
    const bool processConfig = false;  // what the project says is what is used
    const QByteArray sshDir = Utf8(SshFolder());
    const QByteArray knownHosts = Utf8(SshFolder() + QStringLiteral("/known_hosts"));
    ssh_options_set(FSession, SSH_OPTIONS_HOST, Utf8(login.Host).constData());
    ssh_options_set(FSession, SSH_OPTIONS_PORT, &port);
    if (!login.User.isEmpty())
        ssh_options_set(FSession, SSH_OPTIONS_USER, Utf8(login.User).constData());
    ssh_options_set(FSession, SSH_OPTIONS_SSH_DIR, sshDir.constData());
    ssh_options_set(FSession, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(FSession, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    ssh_options_set(FSession, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_options_set(FSession, SSH_OPTIONS_FD, &socket);
    if (ssh_connect(FSession) != SSH_OK)
        Fail(where + QStringLiteral(" と SSH で通信できませんでした。"));
    CheckHostKey(login.Host, login.Port);
    Authenticate(login.Password);
    OpenSftp();
    Notify(QStringLiteral("ログインしました。"));
}

// Connects in slices so that a stop request is seen while the server does not answer.
int TSftpClient::OpenSocket(const QString& host, quint16 port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(Utf8(host).constData(), QByteArray::number(port).constData(), &hints,
                      &found) != 0 ||
        found == nullptr)
        throw TError(host + QStringLiteral(" が見つかりませんでした。"));
    const QDeadlineTimer deadline(FTimeoutMs);
    int error = ETIMEDOUT;
    for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
        const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK,
                                address->ai_protocol);
        if (fd < 0)
            continue;
        {
            const std::lock_guard lock(FSocketMutex);
            FSocket = fd;
        }
        int result = ::connect(fd, address->ai_addr, address->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            while ((result = ::poll(&wait, 1, TFtpStop::Slice(deadline))) == 0 &&
                   !deadline.hasExpired() && !FStop.IsRequested()) {
            }
            socklen_t length = sizeof error;
            error = ETIMEDOUT;
            if (result > 0)
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            result = error == 0 ? 0 : -1;
        } else if (result != 0) {
            error = errno;
        }
        if (result == 0 && !FStop.IsRequested()) {
            ::freeaddrinfo(found);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            // Each SFTP write waits for its answer; held back small packets would stall it.
            const int noDelay = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            return fd;
        }
        Disconnect();
        if (FStop.IsRequested())
            break;
    }
    ::freeaddrinfo(found);
    FStop.Check();
    throw TError(QStringLiteral("%1:%2 に接続できませんでした(%3)。")
                     .arg(host, QString::number(port), QString::fromLocal8Bit(strerror(error))));
}

void TSftpClient::CheckHostKey(const QString& host, quint16 port) {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(FSession, &key) != SSH_OK)
        Fail(QStringLiteral("サーバーのホスト鍵を受け取れませんでした。"));
    const THostKeyQuestion question{host, port,
                                    QString::fromUtf8(ssh_key_type_to_char(ssh_key_type(key))),
                                    SshKeyFingerprint(key)};
    ssh_key_free(key);
    const QString shown = question.KeyType + u' ' + question.Sha256;
    switch (ssh_session_is_known_server(FSession)) {
        case SSH_KNOWN_HOSTS_OK:
            Notify(QStringLiteral("ホスト鍵は known_hosts のものと一致しました(") + shown + u')');
            return;
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER: {
            const QString old =
                KnownHostKeys(SshFolder() + QStringLiteral("/known_hosts"), host, port)
                    .join(QStringLiteral("\n  "));
            Disconnect();
            throw TError(QStringLiteral(
                             "警告: %1:%2 のホスト鍵が known_hosts に記録されたものと違います。"
                             "通信が第三者に横取りされているおそれがあります。接続を切りました。\n"
                             "記録されている鍵:\n  %3\nサーバーが示した鍵:\n  %4\n"
                             "サーバーの鍵が本当に変わったのなら、管理者に確かめてから "
                             "known_hosts の古い行を消してください。")
                             .arg(host, QString::number(port),
                                  old.isEmpty() ? QStringLiteral("(読み取れませんでした)") : old,
                                  shown));
        }
        case SSH_KNOWN_HOSTS_NOT_FOUND:
        case SSH_KNOWN_HOSTS_UNKNOWN:
            break;
        case SSH_KNOWN_HOSTS_ERROR:
            Fail(QStringLiteral("known_hosts を読めませんでした。"));
    }
    if (!FAskHostKey || !FAskHostKey(question)) {
        FStop.Check();
        Disconnect();
        throw TError(QStringLiteral(
                         "%1:%2 のホスト鍵(%3)は known_hosts になく、信頼されなかったので"
                         "接続しませんでした。\n記録するには、「FTPディレクトリの参照」から接続して"
                         "鍵を信頼するか、ssh で一度接続してください。")
                         .arg(host, QString::number(port), shown));
    }
    FStop.Check();
    if (ssh_session_update_known_hosts(FSession) != SSH_OK)
        Fail(QStringLiteral("known_hosts にホスト鍵を書き込めませんでした。"));
    Notify(QStringLiteral("ホスト鍵を known_hosts に追加しました(") + shown + u')');
}

// OpenSSH's order: the agent's keys, the default key files, then the password. Each attempt
// and why it failed is logged.
void TSftpClient::Authenticate(const QString& password) {
    const int none = ssh_userauth_none(FSession, nullptr);
    if (none == SSH_AUTH_SUCCESS)
        return;
    if (none == SSH_AUTH_ERROR)
        Fail(QStringLiteral("ログインの方式を問い合わせられませんでした。"));
    const int methods = ssh_userauth_list(FSession, nullptr);
    QStringList tried;
    if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
        if (TryAgent(tried))
            return;
        for (const char* name : KeyFiles) {
            if (TryKeyFile(SshFolder() + u'/' + QLatin1String(name), tried))
                return;
        }
    } else {
        tried << QStringLiteral("公開鍵: サーバーが受け付けない方式です。");
    }
    if (methods & SSH_AUTH_METHOD_PASSWORD) {
        if (TryPassword(password, false, tried))
            return;
    } else if (methods & SSH_AUTH_METHOD_INTERACTIVE) {
        if (TryPassword(password, true, tried))
            return;
    } else {
        tried << QStringLiteral("パスワード: サーバーが受け付けない方式です。");
    }
    Disconnect();
    throw TError(QStringLiteral("ログインできませんでした。\n") + tried.join(u'\n'));
}

bool TSftpClient::TryAgent(QStringList& tried) {
    if (qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK"))
        return false;
    const int result = ssh_userauth_agent(FSession, nullptr);
    if (result == SSH_AUTH_SUCCESS) {
        Notify(QStringLiteral("エージェントの鍵でログインしました。"));
        return true;
    }
    FStop.Check();
    const QString why = result == SSH_AUTH_DENIED
                            ? QStringLiteral("どの鍵も受け付けられませんでした。")
                            : QString::fromUtf8(ssh_get_error(FSession));
    tried << QStringLiteral("エージェント: ") + why;
    Notify(tried.last());
    return false;
}

// The public half is offered first, so that the passphrase is asked only for a key the server
// would take.
bool TSftpClient::TryKeyFile(const QString& file, QStringList& tried) {
    if (!QFileInfo::exists(file))
        return false;
    const QString name = QFileInfo(file).fileName();
    auto fail = [&](const QString& why) {
        tried << QStringLiteral("鍵 %1: %2").arg(name, why);
        Notify(tried.last());
        return false;
    };
    ssh_key publicKey = nullptr;
    if (ssh_pki_import_pubkey_file(Utf8(file + QStringLiteral(".pub")).constData(), &publicKey) ==
        SSH_OK) {
        const int offered = ssh_userauth_try_publickey(FSession, nullptr, publicKey);
        ssh_key_free(publicKey);
        FStop.Check();
        if (offered != SSH_AUTH_SUCCESS)
            return fail(QStringLiteral("サーバーに受け付けられませんでした。"));
    }
    ssh_key privateKey = nullptr;
    bool encrypted = false;
    int imported = ssh_pki_import_privkey_file(Utf8(file).constData(), nullptr, NoPassphrase,
                                               &encrypted, &privateKey);
    for (int attempt = 0; imported != SSH_OK && encrypted && attempt < PassphraseAttempts;
         ++attempt) {
        const std::optional<QString> passphrase =
            FAskPassphrase ? FAskPassphrase(file) : std::nullopt;
        FStop.Check();
        if (!passphrase)
            return fail(QStringLiteral("パスフレーズが必要なので使いませんでした。"));
        imported = ssh_pki_import_privkey_file(
            Utf8(file).constData(), Utf8(*passphrase).constData(), nullptr, nullptr, &privateKey);
        if (imported != SSH_OK)
            Notify(QStringLiteral("鍵 %1: パスフレーズが違います。").arg(name));
    }
    if (imported != SSH_OK)
        return fail(encrypted ? QStringLiteral("パスフレーズが違います。")
                              : QStringLiteral("鍵ファイルを読めませんでした。"));
    const int result = ssh_userauth_publickey(FSession, nullptr, privateKey);
    ssh_key_free(privateKey);
    if (result == SSH_AUTH_SUCCESS) {
        Notify(QStringLiteral("鍵 %1 でログインしました。").arg(name));
        return true;
    }
    FStop.Check();
    return fail(QStringLiteral("サーバーに受け付けられませんでした。"));
}

// By the password method, or where the server asks through keyboard-interactive (as PAM set-ups
// do) as the answer to its hidden prompts.
bool TSftpClient::TryPassword(const QString& password, bool interactive, QStringList& tried) {
    const QString method =
        interactive ? QStringLiteral("パスワード(キーボード対話)") : QStringLiteral("パスワード");
    if (password.isEmpty()) {
        tried << method + QStringLiteral(": 設定されていません。");
        return false;
    }
    const QByteArray bytes = Utf8(password);
    const int result = interactive ? AnswerPrompts(bytes)
                                   : ssh_userauth_password(FSession, nullptr, bytes.constData());
    if (result == SSH_AUTH_SUCCESS) {
        Notify(method + QStringLiteral("でログインしました。"));
        return true;
    }
    FStop.Check();
    tried << method + QStringLiteral(": ") +
                 (result == SSH_AUTH_DENIED ? QStringLiteral("ユーザー名かパスワードが違います。")
                                            : QString::fromUtf8(ssh_get_error(FSession)));
    Notify(tried.last());
    return false;
}

// Prompts shown as typed (a user name, a notice) get an empty answer; only hidden ones get the
// password.
int TSftpClient::AnswerPrompts(const QByteArray& password) {
    int result = ssh_userauth_kbdint(FSession, nullptr, nullptr);
    for (int round = 0; result == SSH_AUTH_INFO && round < PromptRounds; ++round) {
        const int prompts = ssh_userauth_kbdint_getnprompts(FSession);
        for (int i = 0; i < prompts; ++i) {
            char echo = 0;
            ssh_userauth_kbdint_getprompt(FSession, unsigned(i), &echo);
            ssh_userauth_kbdint_setanswer(FSession, unsigned(i), echo ? "" : password.constData());
        }
        result = ssh_userauth_kbdint(FSession, nullptr, nullptr);
    }
    return result == SSH_AUTH_INFO ? SSH_AUTH_DENIED : result;
}

void TSftpClient::OpenSftp() {
    FSftp = sftp_new(FSession);
    if (FSftp == nullptr)
        Fail(QStringLiteral("SFTP を始められませんでした。"));
    if (sftp_init(FSftp) != SSH_OK)
        Fail(QStringLiteral("サーバーが SFTP に応じませんでした。"));
    FCurrent = Canonical(QStringLiteral("."));
}

void TSftpClient::Fail(const QString& what) {
    const QString detail =
        FSession != nullptr ? QString::fromUtf8(ssh_get_error(FSession)) : QString();
    Disconnect();
    FStop.Check();
    throw TError(detail.isEmpty() ? what : what + QStringLiteral("\n(") + detail + u')');
}

// An error of one request leaves the connection usable; a lost connection is dropped, so the
// session sees that it is gone.
void TSftpClient::FailSftp(const QString& what, const QString& path) {
    if (FStop.IsRequested()) {
        Disconnect();
        throw TFtpAborted();
    }
    const int code = sftp_get_error(FSftp);
    if (!ssh_is_connected(FSession) || code == SSH_FX_OK || code == SSH_FX_NO_CONNECTION ||
        code == SSH_FX_CONNECTION_LOST) {
        const QString detail = QString::fromUtf8(ssh_get_error(FSession));
        Disconnect();
        throw TError(QStringLiteral("%1: %2\nサーバーとの接続が切れました。%3")
                         .arg(path, what, detail.isEmpty() ? QString() : u'(' + detail + u')'));
    }
    QString why;
    switch (code) {
        case SSH_FX_NO_SUCH_FILE:
        case SSH_FX_NO_SUCH_PATH:
            why = QStringLiteral("見つかりません。");
            break;
        case SSH_FX_PERMISSION_DENIED:
            why = QStringLiteral("許可されていません。");
            break;
        case SSH_FX_FILE_ALREADY_EXISTS:
            why = QStringLiteral("既に存在します。");
            break;
        default:
            why = QStringLiteral("サーバーが失敗を返しました。");
    }
    throw TError(QStringLiteral("%1: %2\n%3").arg(path, what, why));
}

void TSftpClient::RequireConnection() const {
    if (!IsConnected())
        throw TError(QStringLiteral("サーバーに接続していません。"));
}

QString TSftpClient::Resolve(const QString& path) const {
    if (path.startsWith(u'/'))
        return path;
    return FCurrent.endsWith(u'/') ? FCurrent + path : FCurrent + u'/' + path;
}

QString TSftpClient::Canonical(const QString& path) {
    char* resolved = sftp_canonicalize_path(FSftp, Utf8(path).constData());
    if (resolved == nullptr)
        FailSftp(QStringLiteral("フォルダを開けませんでした。"), path);
    const QString canonical = QString::fromUtf8(resolved);
    ssh_string_free_char(resolved);
    return canonical;
}

QString TSftpClient::Pwd() {
    RequireConnection();
    return FCurrent;
}

void TSftpClient::Cwd(const QString& path) {
    RequireConnection();
    const QString target = Canonical(Resolve(path));
    sftp_attributes attributes = sftp_stat(FSftp, Utf8(target).constData());
    if (attributes == nullptr)
        FailSftp(QStringLiteral("フォルダを開けませんでした。"), path);
    const bool isDir = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
    sftp_attributes_free(attributes);
    if (!isDir)
        throw TError(path + QStringLiteral(" はフォルダではありません。"));
    FCurrent = target;
}

void TSftpClient::Cdup() {
    Cwd(QStringLiteral(".."));
}

QList<TFtpListEntry> TSftpClient::List(const QDateTime&) {
    RequireConnection();
    sftp_dir dir = sftp_opendir(FSftp, Utf8(FCurrent).constData());
    if (dir == nullptr)
        FailSftp(QStringLiteral("フォルダの一覧を読めませんでした。"), FCurrent);
    QList<TFtpListEntry> entries;
    while (sftp_attributes attributes = sftp_readdir(FSftp, dir)) {
        const QString name = QString::fromUtf8(attributes->name);
        if (name != u"." && name != u"..") {
            TFtpListEntry entry;
            entry.Name = name;
            entry.ModifiedAt = QDateTime::fromSecsSinceEpoch(attributes->mtime);
            entry.Size = qint64(attributes->size);
            entry.IsDir = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
            entry.Permissions = ModeText(attributes);
            entries << entry;
        }
        sftp_attributes_free(attributes);
    }
    const bool complete = sftp_dir_eof(dir);
    sftp_closedir(dir);
    if (!complete)
        FailSftp(QStringLiteral("フォルダの一覧を読めませんでした。"), FCurrent);
    return entries;
}

void TSftpClient::Store(const QString& localFile, const QString& remoteName) {
    RequireConnection();
    QFile local(localFile);
    if (!local.open(QIODevice::ReadOnly))
        throw TError(localFile + QStringLiteral(" を開けませんでした。"));
    const QString name = remoteName.isEmpty() ? QFileInfo(localFile).fileName() : remoteName;
    const qint64 total = local.size();
    sftp_file remote =
        sftp_open(FSftp, Utf8(Resolve(name)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (remote == nullptr)
        FailSftp(QStringLiteral("ファイルを作れませんでした。"), name);
    Notify(name + QStringLiteral(" を送っています..."));
    qint64 sent = 0;
    QByteArray chunk(StoreChunkBytes, Qt::Uninitialized);
    while (true) {
        const qint64 read = local.read(chunk.data(), chunk.size());
        if (read < 0) {
            sftp_close(remote);
            throw TError(localFile + QStringLiteral(" を読めませんでした。"));
        }
        if (read == 0)
            break;
        if (sftp_write(remote, chunk.constData(), size_t(read)) != read) {
            sftp_close(remote);
            FailSftp(QStringLiteral("書き込めませんでした。"), name);
        }
        sent += read;
        if (FProgress)
            FProgress(sent, total);
    }
    if (sftp_close(remote) != SSH_OK)
        FailSftp(QStringLiteral("書き込みを終えられませんでした。"), name);
}
