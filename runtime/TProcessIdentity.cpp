#include "TProcessIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace {

// Field 22 of /proc/<id>/stat. The command name (field 2) may hold blanks and parentheses,
// so the fields are counted from its closing parenthesis.
std::optional<uint64_t> StartTicksOf(int64_t id) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    constexpr qsizetype StartField = 22 - 3;  // fields 3 onwards follow the name
    if (fields.size() <= StartField)
        return std::nullopt;
    bool ok = false;
    const uint64_t ticks = fields[StartField].toULongLong(&ok);
    return ok ? std::optional<uint64_t>(ticks) : std::nullopt;
}

}  // namespace

TProcessIdentity TProcessIdentity::Current() {
    const int64_t id = ::getpid();
    return {id, StartTicksOf(id).value_or(0)};
}

bool TProcessIdentity::IsRunning() const {
    if (Id <= 0)
        return false;
    const std::optional<uint64_t> ticks = StartTicksOf(Id);
    return ticks && (StartTicks == 0 || *ticks == StartTicks);
}

QString TProcessIdentity::ToString() const {
    return QStringLiteral("%1-%2").arg(Id).arg(StartTicks);
}

std::optional<TProcessIdentity> TProcessIdentity::Parse(const QString& text) {
    const QStringList parts = text.split(u'-');
    if (parts.size() != 2)
        return std::nullopt;
    bool idOk = false;
    bool ticksOk = false;
    const TProcessIdentity identity{parts[0].toLongLong(&idOk), parts[1].toULongLong(&ticksOk)};
    if (!idOk || !ticksOk || identity.Id <= 0)
        return std::nullopt;
    return identity;
}
