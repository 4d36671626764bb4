#include "TRecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>

#include "TAtomicFile.h"
#include "TError.h"
#include "TProject.h"

namespace {

// A copy is a short header of "key=value" lines, an empty line, then the project's bytes.
const QByteArray Magic = "Quillory Orvane recovery copy 1";
const QString Suffix = QStringLiteral(".recovery");

QByteArray Header(const QString& projectPath, const QDateTime& time, qsizetype size) {
    return Magic + "\nTime=" + time.toString(Qt::ISODateWithMs).toLatin1() +
           "\nPath=" + projectPath.toUtf8().toBase64() + "\nSize=" + QByteArray::number(size) +
           "\n\n";
}

// Fills the copy from the file's bytes; false when they are not a whole copy.
bool ReadCopy(const QByteArray& bytes, TRecoveryStore::TCopy& copy) {
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    if (lines.size() != 4 || lines[0] != Magic || !lines[1].startsWith("Time=") ||
        !lines[2].startsWith("Path=") || !lines[3].startsWith("Size="))
        return false;
    const auto path =
        QByteArray::fromBase64Encoding(lines[2].mid(5), QByteArray::AbortOnBase64DecodingErrors);
    bool sizeOk = false;
    const qsizetype size = lines[3].mid(5).toLongLong(&sizeOk);
    copy.Time = QDateTime::fromString(QString::fromLatin1(lines[1].mid(5)), Qt::ISODateWithMs);
    copy.ProjectBytes = bytes.mid(end + 2);
    if (!path || !sizeOk || !copy.Time.isValid() || copy.ProjectBytes.size() != size)
        return false;
    copy.ProjectPath = QString::fromUtf8(*path);
    return true;
}

// The owner's identity is the name without the window's number: "<id>-<start>-<number>".
std::optional<TProcessIdentity> OwnerOf(const QFileInfo& file) {
    const QString name = file.completeBaseName();
    return TProcessIdentity::Parse(name.left(name.lastIndexOf(u'-')));
}

TRecoveryStore::TCopy ListedCopy(const QFileInfo& file) {
    TRecoveryStore::TCopy copy;
    copy.File = file.absoluteFilePath();
    copy.Owner = OwnerOf(file);
    QFile reading(copy.File);
    copy.Damaged = !reading.open(QIODevice::ReadOnly) || !ReadCopy(reading.readAll(), copy);
    return copy;
}

}  // namespace

TRecoveryStore::TRecoveryStore(QString folder) : FFolder(std::move(folder)) {}

QString TRecoveryStore::DefaultFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    return QDir(data).filePath(QStringLiteral("RavuVededuze/Recovery/"));
}

QString TRecoveryStore::NewCopyFile() const {
    static std::atomic<int> counter = 0;
    return QDir(FFolder).filePath(TProcessIdentity::Current().ToString() + u'-' +
                                  QString::number(++counter) + Suffix);
}

void TRecoveryStore::Write(const QString& file, const TProject& project,
                           const QString& projectPath) const {
    if (FFolder.isEmpty() || !QDir().mkpath(FFolder))
        throw TError(QStringLiteral("設計の控えを置くフォルダ %1 を作れません。").arg(FFolder));
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray bytes = project.SaveToBytes(projectPath);
    TAtomicFile::Write(file,
                       Header(projectPath, QDateTime::currentDateTimeUtc(), bytes.size()) + bytes,
                       TAtomicFile::TFlush::ToDisk, TAtomicFile::OwnerOnly);
}

std::vector<TRecoveryStore::TCopy> TRecoveryStore::List() const {
    std::vector<TCopy> copies;
    if (FFolder.isEmpty())
        return copies;
    const QFileInfoList files =
        QDir(FFolder).entryInfoList({u'*' + Suffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files)
        copies.push_back(ListedCopy(file));
    std::stable_sort(copies.begin(), copies.end(), [](const TCopy& a, const TCopy& b) {
        if (a.Damaged != b.Damaged)
            return b.Damaged;
        return a.Time > b.Time;
    });
    return copies;
}

std::unique_ptr<TProject> TRecoveryStore::Restore(const TCopy& copy) {
    if (copy.Damaged)
        throw TError(
            QStringLiteral("設計の控え %1 は壊れているため復元できません。").arg(copy.File));
    auto project = std::make_unique<TProject>();
    project->LoadFromBytes(copy.ProjectBytes);
    return project;
}

void TRecoveryStore::Discard(const QString& file) {
    QFile::remove(file);
}
