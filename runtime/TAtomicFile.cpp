#include "TAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "TError.h"

namespace {

QString ResolveLinks(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    // A dangling link still names where the file belongs.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString& path, int error) {
    throw TError(QStringLiteral("ファイル \"%1\" を作成できません。%2")
                     .arg(QFileInfo(path).absoluteFilePath(), SystemReason(error)));
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Opens a new sibling of `target` that no other process can have taken.
int OpenSibling(const QByteArray& target, QByteArray& sibling, int mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        sibling = target + ".part" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(sibling.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The rename is itself only in the folder's cache until the folder is flushed; without this a
// crash soon after saving could bring back the old file, or none. The file is in place by
// now, so a folder that cannot be flushed (some file systems refuse) is no failure.
void FlushFolderOf(const QByteArray& target) {
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void TAtomicFile::Write(const QString& path, const QByteArray& bytes, TFlush flush,
                        int newFileMode) {
    const QString resolved = ResolveLinks(path);
    const QByteArray target = QFile::encodeName(resolved);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        Fail(resolved, EISDIR);

    QByteArray sibling;
    // An existing file's copy stays private until it gets the old file's permissions.
    const int fd = OpenSibling(target, sibling, existed ? OwnerOnly : newFileMode);
    if (fd < 0)
        Fail(resolved, errno);
    bool done = WriteAll(fd, bytes);
    if (done && existed)
        done = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (done && flush == TFlush::ToDisk)
        done = ::fsync(fd) == 0;
    int error = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(sibling.constData(), target.constData()) != 0) {
        done = false;
        error = errno;
    }
    if (done) {
        if (flush == TFlush::ToDisk)
            FlushFolderOf(target);
        return;
    }
    ::unlink(sibling.constData());
    Fail(resolved, error);
}
