#pragma once
// Small helpers shared by the tests: temporary folders, file contents, byte literals.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

#include <gtest/gtest.h>

#include "TProcessIdentity.h"

// Readable test failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

#include <functional>

namespace testsupport {

// A fresh folder removed with everything in it at the end of the test (or, when the test
// process is killed, by the fixture keeper).
class TScratchDir {
public:
    TScratchDir();
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
};

// Sets an environment variable for the lifetime of the object, then restores it (or unsets it).
class TScopedEnv {
public:
    TScopedEnv(const char* name, const QString& value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    QByteArray FName;
    QByteArray FOld;
    bool FWasSet;
};

// The SSH client's side of a test, while the object lives: HOME is `home`, so ~/.ssh is the
// test's own, and no agent is offered unless the test starts one.
class TSshClientHome {
public:
    explicit TSshClientHome(const QString& home)
        : FHome("HOME", home), FAgent("SSH_AUTH_SOCK", QString()) {}

private:
    TScopedEnv FHome;
    TScopedEnv FAgent;
};

// A port on 127.0.0.1 where nothing listens, held bound for the object's life so that no
// server can take it meanwhile: connecting to it is refused.
class TClosedPort {
public:
    TClosedPort();
    ~TClosedPort();
    TClosedPort(const TClosedPort&) = delete;
    TClosedPort& operator=(const TClosedPort&) = delete;
    quint16 Port() const { return FPort; }

private:
    int FSocket = -1;
    quint16 FPort = 0;
};

QByteArray ReadFile(const QString& path);
// A file named by its bytes on disk, which need not be UTF-8.
QByteArray ReadFileBytes(const QByteArray& path);
void WriteFile(const QString& path, const QByteArray& bytes);
// "81 60 87 40" -> the four bytes.
QByteArray Hex(const char* spacedHex);

// The message of the TError the action throws; empty when it throws none.
QString ErrorOf(const std::function<void()>& action);

// The identity a process had that has ended since, as a program that crashed leaves it.
TProcessIdentity EndedProcess();

// A generous ceiling for work on hostile input, far above what it should cost, that only
// catches hangs and runaway memory: seconds since construction and the process's peak
// resident memory. The real figures are measured in bench/.
class THangCeiling {
public:
    static constexpr double Seconds = 10;
    static constexpr qint64 PeakMegabytes = 1024;
    THangCeiling() { FTimer.start(); }
    testing::AssertionResult Holds() const;

private:
    QElapsedTimer FTimer;
};

}  // namespace testsupport
