#pragma once
// Reading OpenSSH's known_hosts for what libssh does not tell: the keys recorded for a host,
// so that a changed key can be shown beside the one recorded. Plain and hashed host fields
// and "[host]:port" names are understood; wildcard patterns are not matched.

#include <QString>
#include <QStringList>

struct ssh_key_struct;

// "SHA256:..." of a key, as OpenSSH prints it.
QString SshKeyFingerprint(ssh_key_struct* key);
// "ssh-ed25519 SHA256:..." of each key the file records for host and port.
QStringList KnownHostKeys(const QString& file, const QString& host, quint16 port);
