#pragma once
// A stop request for the FTP client from another thread (the window's, while the client works
// on a worker thread), and the error it ends the interrupted wait with. Every wait of the
// client is cut into slices short enough that a request is seen within a fraction of a second.

#include "TError.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <atomic>

// Thrown instead of an ordinary TError when the user stopped the work, so that the caller can
// say what was left unfinished.
class TFtpAborted : public TError {
public:
    TFtpAborted() : TError(QStringLiteral("中止しました。")) {}
};

class TFtpStop {
public:
    static constexpr int SliceMs = 50;

    void Request() { FRequested.store(true); }
    void Clear() { FRequested.store(false); }
    bool IsRequested() const { return FRequested.load(); }
    // Throws TFtpAborted once a stop was requested.
    void Check() const {
        if (IsRequested())
            throw TFtpAborted();
    }
    // How long the next wait may block: the rest of the deadline, at most one slice, at least
    // a millisecond (0 would be taken for "no waiting" by some waits and for "forever" by none).
    static int Slice(const QDeadlineTimer& deadline) {
        return int(std::clamp<qint64>(deadline.remainingTime(), 1, SliceMs));
    }

private:
    std::atomic<bool> FRequested{false};
};
