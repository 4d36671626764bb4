#include "TCertificateTrust.h"

#include "TAtomicFile.h"
#include "TError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString Names(const QStringList& parts) {
    return parts.join(QStringLiteral(", "));
}

QString ReasonOf(const QSslError& error, const QString& host) {
    switch (error.error()) {
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return QStringLiteral("信頼された認証局の署名がありません。");
        case QSslError::HostNameMismatch:
            return QStringLiteral("証明書が接続先 %1 のものではありません。").arg(host);
        case QSslError::CertificateExpired:
            return QStringLiteral("証明書の有効期限が切れています。");
        case QSslError::CertificateNotYetValid:
            return QStringLiteral("証明書はまだ有効になっていません。");
        case QSslError::CertificateRevoked:
            return QStringLiteral("証明書は失効しています。");
        default:
            return QStringLiteral("証明書を確認できません（%1）。").arg(error.errorString());
    }
}

}  // namespace

QString CertificateFingerprint(const QSslCertificate& certificate) {
    const QByteArray digest = certificate.digest(QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex(':').toUpper());
}

TCertificateQuestion MakeCertificateQuestion(const QString& host, quint16 port,
                                             const QSslCertificate& certificate,
                                             const QList<QSslError>& errors) {
    TCertificateQuestion question;
    question.Host = host;
    question.Port = port;
    question.Subject = Names(certificate.subjectInfo(QSslCertificate::CommonName) +
                             certificate.subjectInfo(QSslCertificate::Organization));
    question.Issuer = Names(certificate.issuerInfo(QSslCertificate::CommonName) +
                            certificate.issuerInfo(QSslCertificate::Organization));
    question.ValidFrom = certificate.effectiveDate();
    question.ValidTo = certificate.expiryDate();
    question.Sha256 = CertificateFingerprint(certificate);
    for (const QSslError& error : errors) {
        const QString reason = ReasonOf(error, host);
        if (!question.Reasons.contains(reason))
            question.Reasons << reason;
    }
    return question;
}

QList<QSslCertificate> ReadAuthorities(const QString& pemFile) {
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) {
        throw TError(QStringLiteral("認証局の証明書ファイル %1 を開けません（%2）。")
                         .arg(pemFile, file.errorString()));
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll());
    if (certificates.isEmpty()) {
        throw TError(QStringLiteral("%1 に PEM 形式の証明書がありません。").arg(pemFile));
    }
    return certificates;
}

TCertificateTrustStore::TCertificateTrustStore(const QString& file) : FFile(file) {
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly))
        return;  // nothing trusted yet
    // One "host:port fingerprint" a line; anything else is skipped.
    for (const QByteArray& line : stored.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2)
            FTrusted.insert(QString::fromUtf8(fields[0]), QString::fromLatin1(fields[1]));
    }
}

QString TCertificateTrustStore::Key(const QString& host, quint16 port) {
    return host.toLower() + u':' + QString::number(port);
}

std::optional<QString> TCertificateTrustStore::Find(const QString& host, quint16 port) const {
    const auto found = FTrusted.constFind(Key(host, port));
    if (found == FTrusted.constEnd())
        return std::nullopt;
    return *found;
}

void TCertificateTrustStore::Remember(const QString& host, quint16 port, const QString& sha256) {
    FTrusted.insert(Key(host, port), sha256);
    QStringList keys = FTrusted.keys();
    std::sort(keys.begin(), keys.end());
    QByteArray bytes;
    for (const QString& key : keys)
        bytes += key.toUtf8() + ' ' + FTrusted.value(key).toLatin1() + '\n';
    const QString folder = QFileInfo(FFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw TError(QStringLiteral("フォルダ \"%1\" を作成できません。").arg(folder));
    }
    TAtomicFile::Write(FFile, bytes);
}
