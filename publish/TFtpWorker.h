#pragma once
// Runs an FTP session on a thread of its own, so that connecting, listing and sending never
// hold the thread of the window that owns it. The owner posts jobs, which run one after another
// in order; whatever the session tells or asks its dialogue is carried to the owner's thread and
// done there, each in turn, while the worker waits for it, so the questions and messages come in
// the same order as from a session run in place. Abort ends a running step within a second.

#include "TFtpSession.h"
#include "TFtpSessionDialogue.h"

#include <QObject>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class TFtpWorker : public QObject {
    Q_OBJECT

public:
    using TJob = std::function<void(TFtpSession&)>;

    // The dialogue is the owner's: its calls are made on the thread that makes the worker.
    explicit TFtpWorker(TFtpSessionDialogue& dialogue,
                        int timeoutMs = TFtpClient::DefaultTimeoutMs);
    // Aborts what runs and waits for the thread.
    ~TFtpWorker() override;
    TFtpWorker(const TFtpWorker&) = delete;
    TFtpWorker& operator=(const TFtpWorker&) = delete;

    // Queues a job. A TError it throws reaches Failed, anything else Failed with an empty text.
    void Post(TJob job);
    // A job is queued or running.
    bool IsBusy() const;
    // The session's queue stops after the file it is sending.
    void RequestStop();
    // Drops the queued jobs, ends the running step (connecting, a reply, a listing, a transfer)
    // within a second and answers a question that waits for the owner with Cancel.
    void Abort();
    // The history the session had at its last listing (kept for the owner's thread).
    QStringList History() const;

Q_SIGNALS:
    // A job threw; the owner shows the message.
    void Failed(const QString& message);
    // The last job queued has ended.
    void Idle();

private:
    class TRelay;
    struct TCall;
    void Run(int timeoutMs);
    bool NextJob(TJob& job);
    // Runs work on the owner's thread and waits for it; false when the worker was aborted first.
    bool OnOwner(std::function<void()> work);
    void Finish(const std::optional<QString>& error);
    // Drops the queue and stops the running step; true when jobs were dropped. FMutex held.
    bool AbortLocked();

    TFtpSessionDialogue& FDialogue;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TJob> FJobs;
    int FPending = 0;  // queued and running jobs
    bool FQuit = false;
    std::shared_ptr<TCall> FWaiting;  // the owner's call the worker waits for
    TFtpSession* FSession = nullptr;  // made and used on the worker's thread
    QStringList FHistory;
    std::thread FThread;
};
