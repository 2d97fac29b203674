#pragma once
// The error ring: the last few things that happened (raised events, engine error lines, button and action
// lines), so that the report of a stuck step can say what led up to it. Any thread may write it; one lock
// guards the entries and their pool. Entries come from a pool and go back to it with their texts cleared
// (keeping their storage), and the ring is a fixed circle of slots: a write happens for every raised event
// that has listeners, and once the entries have grown to their texts a message write allocates nothing.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "server_link/errors/ErrorInfo.h"

namespace Tarvo::Lib {

class ErrorRing {
public:
    static constexpr std::size_t kPoolSize = 10;

    explicit ErrorRing(std::size_t capacity = 5);

    // A message equal to the newest entry is not recorded again.
    void WriteMsg(const std::string& msg) { WriteMsg(std::string_view(msg), std::string_view()); }
    // The message head + tail, compared and written without building it first.
    void WriteMsg(std::string_view head, std::string_view tail);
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
    // Makes room for one more entry and hands out the slot of the newest, holding an entry from the pool.
    ErrorInfo& AppendLocked();
    [[nodiscard]] const ErrorInfo& NewestLocked() const { return slots_[(first_ + count_ - 1) % slots_.size()]; }
    ErrorInfo NewErrorInfoLocked();
    void DespawnLocked(ErrorInfo info);

    mutable std::mutex mutex_;
    std::vector<ErrorInfo> slots_; // the circle: count_ entries from first_ on, oldest first
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::vector<ErrorInfo> pool_;
};

[[nodiscard]] std::string_view LogTypeName(engine::LogType type);

} // namespace Tarvo::Lib
