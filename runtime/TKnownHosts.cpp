#include "TKnownHosts.h"

#include <QFile>
#include <QMessageAuthenticationCode>

#include <libssh/libssh.h>

namespace {

// The name known_hosts keeps a host under: the bare host on the usual port.
QString HostName(const QString& host, quint16 port) {
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

// A hashed field is "|1|salt|hash", the hash an HMAC-SHA1 of the name keyed with the salt.
bool FieldNames(const QByteArray& field, const QString& name) {
    if (field.startsWith("|1|")) {
        const QList<QByteArray> parts = field.mid(3).split('|');
        if (parts.size() != 2)
            return false;
        return QMessageAuthenticationCode::hash(name.toUtf8(), QByteArray::fromBase64(parts[0]),
                                                QCryptographicHash::Sha1) ==
               QByteArray::fromBase64(parts[1]);
    }
    const QByteArray wanted = name.toUtf8();
    for (const QByteArray& pattern : field.split(',')) {
        if (pattern == wanted)
            return true;
    }
    return false;
}

}  // namespace

QString SshKeyFingerprint(ssh_key key) {
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return QStringLiteral("(不明)");
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    const QString fingerprint = QString::fromUtf8(text);
    ssh_string_free_char(text);
    return fingerprint;
}

QStringList KnownHostKeys(const QString& file, const QString& host, quint16 port) {
    QFile known(file);
    if (!known.open(QIODevice::ReadOnly))
        return {};
    const QString name = HostName(host, port);
    QStringList keys;
    while (!known.atEnd()) {
        const QList<QByteArray> fields = known.readLine().simplified().split(' ');
        if (fields.size() < 3 || fields[0].startsWith('#') || fields[0].startsWith('@') ||
            !FieldNames(fields[0], name))
            continue;
        ssh_key key = nullptr;
        if (ssh_pki_import_pubkey_base64(fields[2].constData(),
                                         ssh_key_type_from_name(fields[1].constData()),
                                         &key) != SSH_OK)
            continue;
        keys << QString::fromUtf8(fields[1]) + u' ' + SshKeyFingerprint(key);
        ssh_key_free(key);
    }
    return keys;
}
