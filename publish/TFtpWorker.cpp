#include "TFtpWorker.h"

#include "TError.h"
#include "TFtpStop.h"

#include <QMetaObject>

// One call carried to the owner's thread: done, or given up when the worker is aborted first.
struct TFtpWorker::TCall {
    std::function<void()> Work;
    bool Started = false;
    bool Done = false;
    bool Abandoned = false;  // only before it has started: a started call is waited for
};

// The session's dialogue on the worker's thread: each call is done by the owner's dialogue on
// the owner's thread while the worker waits. A question the owner never got to answers Cancel.
class TFtpWorker::TRelay : public TFtpSessionDialogue {
public:
    explicit TRelay(TFtpWorker& worker) : FWorker(worker) {}

    std::optional<QString> AskFileName(const QString& caption, const QString& prompt) override {
        std::optional<QString> name;
        Owner([&] { name = Dialogue().AskFileName(caption, prompt); });
        return name;
    }
    TAnswer AskOverwrite(const QString& text) override {
        return Ask([&] { return Dialogue().AskOverwrite(text); });
    }
    TAnswer AskContinueAfterError(const QString& text) override {
        return Ask([&] { return Dialogue().AskContinueAfterError(text); });
    }
    TAnswer AskSetFolder(const QString& text) override {
        return Ask([&] { return Dialogue().AskSetFolder(text); });
    }
    TCertificateAnswer AskCertificate(const TCertificateQuestion& question) override {
        TCertificateAnswer answer = TCertificateAnswer::Refuse;
        Owner([&] { answer = Dialogue().AskCertificate(question); });
        return answer;
    }
    bool AskHostKey(const THostKeyQuestion& question) override {
        bool trusted = false;
        Owner([&] { trusted = Dialogue().AskHostKey(question); });
        return trusted;
    }
    std::optional<QString> AskPassphrase(const QString& keyFile) override {
        std::optional<QString> passphrase;
        Owner([&] { passphrase = Dialogue().AskPassphrase(keyFile); });
        return passphrase;
    }
    void WarnConnection(const QString& text) override {
        Owner([&] { Dialogue().WarnConnection(text); });
    }
    void Log(const QString& line) override {
        Owner([&] { Dialogue().Log(line); });
    }
    void Progress(const QString& remoteName, qint64 sent, qint64 total) override {
        Owner([&] { Dialogue().Progress(remoteName, sent, total); });
    }
    void ShowDirectory(const std::vector<TFtpItem>& items, const QString& path) override {
        const QStringList history = FWorker.FSession->History();
        Owner([&] {
            {
                const std::lock_guard lock(FWorker.FMutex);
                FWorker.FHistory = history;
            }
            Dialogue().ShowDirectory(items, path);
        });
    }
    void EnableCommands() override {
        Owner([&] { Dialogue().EnableCommands(); });
    }

private:
    TFtpSessionDialogue& Dialogue() { return FWorker.FDialogue; }
    void Owner(const std::function<void()>& work) { FWorker.OnOwner(work); }
    TAnswer Ask(const std::function<TAnswer()>& question) {
        TAnswer answer = TAnswer::Cancel;
        Owner([&] { answer = question(); });
        return answer;
    }

    TFtpWorker& FWorker;
};

TFtpWorker::TFtpWorker(TFtpSessionDialogue& dialogue, int timeoutMs)
    : FDialogue(dialogue), FThread([this, timeoutMs] { Run(timeoutMs); }) {}

TFtpWorker::~TFtpWorker() {
    {
        const std::lock_guard lock(FMutex);
        FQuit = true;
        AbortLocked();
    }
    FWake.notify_all();
    FThread.join();
}

void TFtpWorker::Post(TJob job) {
    {
        const std::lock_guard lock(FMutex);
        FJobs.push_back(std::move(job));
        ++FPending;
    }
    FWake.notify_all();
}

bool TFtpWorker::IsBusy() const {
    const std::lock_guard lock(FMutex);
    return FPending > 0;
}

void TFtpWorker::RequestStop() {
    const std::lock_guard lock(FMutex);
    if (FSession)
        FSession->RequestStop();
}

void TFtpWorker::Abort() {
    bool idle = false;
    {
        const std::lock_guard lock(FMutex);
        idle = AbortLocked() && FPending == 0;
    }
    FWake.notify_all();
    if (idle)
        Q_EMIT Idle();
}

bool TFtpWorker::AbortLocked() {
    const bool dropped = !FJobs.empty();
    FPending -= int(FJobs.size());
    FJobs.clear();
    if (FSession)
        FSession->RequestAbort();
    if (FWaiting && !FWaiting->Started)
        FWaiting->Abandoned = true;
    return dropped;
}

QStringList TFtpWorker::History() const {
    const std::lock_guard lock(FMutex);
    return FHistory;
}

// The session and its client are made here, so that their sockets belong to this thread.
void TFtpWorker::Run(int timeoutMs) {
    TRelay relay(*this);
    TFtpSession session(relay, timeoutMs);
    {
        const std::lock_guard lock(FMutex);
        FSession = &session;
    }
    for (TJob job; NextJob(job);) {
        try {
            job(session);
            Finish(std::nullopt);
        } catch (const TFtpAborted& e) {
            relay.Log(e.Message());
            Finish(std::nullopt);
        } catch (const TError& e) {
            Finish(e.Message());
        } catch (...) {
            Finish(QString());
        }
    }
    const std::lock_guard lock(FMutex);
    FSession = nullptr;
}

bool TFtpWorker::NextJob(TJob& job) {
    std::unique_lock lock(FMutex);
    FWake.wait(lock, [this] { return FQuit || !FJobs.empty(); });
    if (FQuit)
        return false;
    job = std::move(FJobs.front());
    FJobs.pop_front();
    return true;
}

bool TFtpWorker::OnOwner(std::function<void()> work) {
    auto call = std::make_shared<TCall>();
    call->Work = std::move(work);
    {
        const std::lock_guard lock(FMutex);
        if (FQuit)
            return false;
        FWaiting = call;
    }
    QMetaObject::invokeMethod(
        this,
        [this, call] {
            {
                const std::lock_guard lock(FMutex);
                if (call->Abandoned)
                    return;
                call->Started = true;
            }
            call->Work();
            {
                const std::lock_guard lock(FMutex);
                call->Done = true;
            }
            FWake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(FMutex);
    FWake.wait(lock, [&] { return call->Done || call->Abandoned; });
    FWaiting.reset();
    return call->Done;
}

// Tells the owner, on its thread, that a job ended; Idle once nothing is left.
void TFtpWorker::Finish(const std::optional<QString>& message) {
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            bool idle = false;
            {
                const std::lock_guard lock(FMutex);
                idle = --FPending == 0;
            }
            if (message)
                Q_EMIT Failed(*message);
            if (idle)
                Q_EMIT Idle();
        },
        Qt::QueuedConnection);
}
