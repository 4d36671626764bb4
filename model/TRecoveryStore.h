#pragma once
// Recovery copies of open projects, so that a design survives a crash of the program: each
// window keeps one copy of its project in "RavuVededuze/Recovery/" in the user's data folder,
// and the next start finds the copies that no running program owns any more.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "TProcessIdentity.h"

class TProject;

class TRecoveryStore {
public:
    struct TCopy {
        QString File;  // full path of the copy
        // The program that wrote it, as its file name tells.
        std::optional<TProcessIdentity> Owner;
        // A copy that cannot be read can only be discarded.
        bool Damaged = false;
        QString ProjectPath;  // the file the project was bound to; "" for an unnamed one
        QDateTime Time;       // when the copy was written
        QByteArray ProjectBytes;

        // A copy whose program still runs belongs to that program and is left alone.
        bool OwnerRunning() const { return Owner && Owner->IsRunning(); }
    };

    explicit TRecoveryStore(QString folder = DefaultFolder());
    // "RavuVededuze/Recovery/" in the user's data folder (XDG_DATA_HOME), with the slash.
    static QString DefaultFolder();
    const QString& Folder() const { return FFolder; }

    // A path for a new copy, which no other copy of this or another running program has.
    QString NewCopyFile() const;
    // Writes the bytes a save of the project to `projectPath` would write, with that path and
    // the time, replacing `file` atomically; readable by its owner only, since a project may
    // hold a password. Throws TError when the folder or the file cannot be written.
    void Write(const QString& file, const TProject& project, const QString& projectPath) const;
    // Every copy in the folder, the newest first and the damaged ones after the others.
    std::vector<TCopy> List() const;
    // Throws TError for a damaged copy.
    static std::unique_ptr<TProject> Restore(const TCopy& copy);
    // A copy that is gone already counts as discarded.
    static void Discard(const QString& file);

private:
    QString FFolder;
};
