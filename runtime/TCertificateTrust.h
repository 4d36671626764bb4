#pragma once
// Which server certificates the FTP client accepts beyond those a trusted authority vouches
// for: the question put to the user about a certificate that is not trusted, the answers, and
// the store of "always" answers (host:port -> SHA-256 fingerprint) kept in a file of the user's
// settings, outside any project file.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the user is shown about a certificate that is not trusted.
struct TCertificateQuestion {
    QString Host;
    quint16 Port = 0;
    QString Subject;
    QString Issuer;
    QDateTime ValidFrom;
    QDateTime ValidTo;
    QString Sha256;        // "AB:CD:..." upper case
    QStringList Reasons;   // why it is not trusted, one Japanese sentence each
    bool Changed = false;  // another certificate was trusted "always" for this host and port
};

enum class TCertificateAnswer { Refuse, TrustOnce, TrustAlways };

// Asked on the thread the client works on; it may block until the user has answered.
using TCertificateHandler = std::function<TCertificateAnswer(const TCertificateQuestion&)>;

// "AB:CD:..." of the certificate's DER bytes.
QString CertificateFingerprint(const QSslCertificate& certificate);
// The question about a certificate, with the reasons the verification gave.
TCertificateQuestion MakeCertificateQuestion(const QString& host, quint16 port,
                                             const QSslCertificate& certificate,
                                             const QList<QSslError>& errors);
// The certificates of a PEM file of authorities to trust besides the system's. Throws TError
// when the file cannot be read or holds no certificate.
QList<QSslCertificate> ReadAuthorities(const QString& pemFile);

class TCertificateTrustStore {
public:
    // The file need not exist yet; it is read now and written on each Remember.
    explicit TCertificateTrustStore(const QString& file);

    // The fingerprint trusted for host:port, if any.
    std::optional<QString> Find(const QString& host, quint16 port) const;
    // Trusts the fingerprint for host:port from now on, replacing an earlier one, and writes
    // the file atomically (creating its folder). Throws TError when it cannot be written.
    void Remember(const QString& host, quint16 port, const QString& sha256);

    const QString& File() const { return FFile; }

private:
    static QString Key(const QString& host, quint16 port);

    QString FFile;
    QHash<QString, QString> FTrusted;
};
