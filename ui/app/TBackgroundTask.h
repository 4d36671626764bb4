#pragma once
// Work on a thread of its own while the window goes on, typing included: unlike
// TBackgroundWork, the caller returns at once and hears of the result (or the error) later, on
// its own thread. One piece of work at a time; keep the task in the object that hears of it, so
// that destroying that object waits for the running work and drops its result.

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

class TBackgroundTask {
public:
    TBackgroundTask() = default;
    ~TBackgroundTask() {
        if (FThread.joinable())
            FThread.join();
    }
    TBackgroundTask(const TBackgroundTask&) = delete;
    TBackgroundTask& operator=(const TBackgroundTask&) = delete;

    // From Start until `done` has been called.
    bool IsRunning() const { return FRunning; }

    // Runs `work` (which must not touch any widget) on a thread of its own. Later, on the
    // thread of `context`, `done` gets a function that returns the work's result or throws its
    // error; nothing comes once `context` is gone. Call only while no work runs.
    template <typename Work, typename Done>
    void Start(QObject* context, Work work, Done done) {
        using TResult = decltype(work());
        struct TOutcome {
            std::optional<TResult> Result;
            std::exception_ptr Failure;
        };
        FRunning = true;
        FThread =
            std::thread([this, context, work = std::move(work), done = std::move(done)]() mutable {
                auto outcome = std::make_shared<TOutcome>();
                try {
                    outcome->Result.emplace(work());
                } catch (...) {
                    outcome->Failure = std::current_exception();
                }
                // Queued to the context's thread; dropped with the context, result and all.
                QMetaObject::invokeMethod(
                    context,
                    [this, outcome, done = std::move(done)]() mutable {
                        FThread.join();
                        FRunning = false;
                        done([&outcome]() -> TResult {
                            if (outcome->Failure)
                                std::rethrow_exception(outcome->Failure);
                            return std::move(*outcome->Result);
                        });
                    },
                    Qt::QueuedConnection);
            });
    }

private:
    std::thread FThread;
    bool FRunning = false;
};
