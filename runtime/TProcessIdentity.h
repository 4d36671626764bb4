#pragma once
// Names a running process beyond its id: the id together with the moment the process started,
// so that a process that ended is not mistaken for a later one the system gave the same id.

#include <QString>
#include <cstdint>
#include <optional>

class TProcessIdentity {
public:
    int64_t Id = 0;
    // The start time in the system's clock ticks since boot; 0 where the system does not say.
    uint64_t StartTicks = 0;

    static TProcessIdentity Current();
    // Whether a process with this identity is running now.
    bool IsRunning() const;

    // "<id>-<start>", the form used in file names; Parse gives nothing for another text.
    QString ToString() const;
    static std::optional<TProcessIdentity> Parse(const QString& text);

    bool operator==(const TProcessIdentity&) const = default;
};
