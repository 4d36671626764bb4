#pragma once
// An ssh-agent of the test's own, listening on a socket in the fixture folder, holding the keys
// a test adds; killed when the object goes or the test process dies.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TSshAgent {
public:
    // Starts the agent and waits for its socket; throws std::runtime_error otherwise.
    TSshAgent();
    ~TSshAgent();

    // The value SSH_AUTH_SOCK takes to reach this agent.
    QString Socket() const { return FSocket; }
    // ssh-add of a key file without a passphrase.
    void Add(const QString& keyFile) const;

private:
    QTemporaryDir FDir;
    QString FSocket;
    QProcess FProcess;
};

}  // namespace testsupport
