#pragma once
// What the publishing session asks of a file server, whichever protocol reaches it: FTP and
// FTPS (TFtpClient) or SFTP (TSftpClient). Each client keeps a current folder; names and paths
// are given as the user sees them. Failures are TError, TFtpAborted after a stop.

#include "TFtpListParser.h"
#include "TFtpProtocol.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct TFtpLogin;

class TRemoteClient {
public:
    using TStatusHandler = std::function<void(const QString&)>;
    // Bytes of the file being stored that are handed to the network so far, and its size.
    using TProgressHandler = std::function<void(qint64 sent, qint64 total)>;

    virtual ~TRemoteClient() = default;

    virtual void SetStatusHandler(TStatusHandler handler) = 0;
    // Called after each chunk of a store. No request may be made from inside it.
    virtual void SetProgressHandler(TProgressHandler handler) = 0;
    // From any thread: the wait in progress ends within a second with TFtpAborted and the
    // connection is dropped.
    virtual void RequestAbort() = 0;

    virtual void Connect(const TFtpLogin& login) = 0;
    virtual bool IsConnected() const = 0;
    virtual void Disconnect() = 0;

    virtual QString Pwd() = 0;
    virtual void Cwd(const QString& path) = 0;
    virtual void Cdup() = 0;
    // The entries of the current folder; "now" dates entries whose listing has no year.
    virtual QList<TFtpListEntry> List(const QDateTime& now = QDateTime::currentDateTime()) = 0;
    // Stores the local file's bytes under remoteName (the local file's name when empty) in the
    // current folder.
    virtual void Store(const QString& localFile, const QString& remoteName) = 0;
};
