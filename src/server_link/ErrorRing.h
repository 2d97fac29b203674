#pragma once
// The error ring: the last few things that happened (raised events, engine error lines, button and action
// lines), so that the report of a stuck step can say what led up to it. Any thread may write it; one lock
// guards the entries and their pool. Entries come from a pool and go back to it with their texts cleared,
// since a write happens for every raised event that has listeners.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "server_link/ErrorInfo.h"

namespace Tarvo::Lib {

class ErrorRing {
public:
    static constexpr std::size_t kPoolSize = 10;

    explicit ErrorRing(std::size_t capacity = 5);

    // A message equal to the newest entry is not recorded again.
    void WriteMsg(const std::string& msg);
    // An engine line: "[Error]text" with its stack, recorded even when it repeats the newest entry.
    void Write(const std::string& condition, const std::string& stackTrace, engine::LogType type);

    // The entries, oldest first.
    [[nodiscard]] std::vector<ErrorInfo> Entries() const;
    // The entries, oldest first, and the ring emptied (the entries go back to the pool).
    [[nodiscard]] std::vector<ErrorInfo> TakeAll();
    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] std::size_t PoolCount() const;
    void SetCapacity(std::size_t capacity);

private:
    void AppendLocked(std::string msg, std::string stack);
    ErrorInfo NewErrorInfoLocked();
    void DespawnLocked(ErrorInfo info);

    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::deque<ErrorInfo> logs_;
    std::vector<ErrorInfo> pool_;
};

[[nodiscard]] std::string_view LogTypeName(engine::LogType type);

} // namespace Tarvo::Lib
