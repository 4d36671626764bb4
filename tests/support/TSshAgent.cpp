#include "TSshAgent.h"

#include "TFixtureProcess.h"

#include <signal.h>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <stdexcept>

namespace testsupport {

TSshAgent::TSshAgent() : FDir(FixtureRoot() + QStringLiteral("/agent-XXXXXX")) {
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder for ssh-agent");
    FSocket = FDir.filePath(QStringLiteral("agent.sock"));
    TieToThisProcess(FProcess);
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.start(QStringLiteral("ssh-agent"),
                   {QStringLiteral("-D"), QStringLiteral("-a"), FSocket});
    if (!FProcess.waitForStarted(10000))
        throw std::runtime_error("cannot start ssh-agent");
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(FSocket)) {
        if (deadline.hasExpired() || FProcess.state() != QProcess::Running)
            throw std::runtime_error("ssh-agent did not start");
        QThread::msleep(20);
    }
}

TSshAgent::~TSshAgent() {
    if (FProcess.state() != QProcess::NotRunning) {
        ::kill(-pid_t(FProcess.processId()), SIGKILL);
        FProcess.waitForFinished(5000);
    }
    RemoveTree(FDir.path());
}

void TSshAgent::Add(const QString& keyFile) const {
    QProcess add;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSH_AUTH_SOCK"), FSocket);
    add.setProcessEnvironment(environment);
    add.start(QStringLiteral("ssh-add"), {keyFile});
    if (!add.waitForFinished(10000) || add.exitCode() != 0)
        throw std::runtime_error("ssh-add failed: " + add.readAllStandardError().toStdString());
}

}  // namespace testsupport
