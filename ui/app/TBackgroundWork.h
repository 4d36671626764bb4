#pragma once
// Runs a long piece of work (making a page's pictures, say) on a thread of its own while the
// window keeps repainting and its timers keep running; input from the user waits until the work
// is done, so no command starts in the middle of it. Its result or its error comes back here.

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <optional>
#include <thread>
#include <utility>

class TBackgroundWork {
public:
    template <typename Work>
    static auto Run(Work work) -> decltype(work()) {
        std::optional<decltype(work())> result;
        std::exception_ptr failure;
        QEventLoop loop;
        std::thread thread([&] {
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            // Queued: delivered once the loop runs, however soon the work ends.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        thread.join();
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
};
