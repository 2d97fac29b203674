#include "server_link/errors/ErrorRing.h"

#include <algorithm>

#include "core/util/UtilTime.h"

namespace Tarvo::Lib {

std::string_view LogTypeName(engine::LogType type) {
    switch (type) {
    case engine::LogType::Error: return "Error";
    case engine::LogType::Assert: return "Assert";
    case engine::LogType::Warning: return "Warning";
    case engine::LogType::Log: return "Log";
    case engine::LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace {
// Room that message entries start with, so event lines fit without growing.
constexpr std::size_t kMessageRoom = 64;
} // namespace

ErrorRing::ErrorRing(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {
    pool_.reserve(kPoolSize + slots_.size());
    pool_.resize(kPoolSize);
    for (ErrorInfo& info : pool_) info.errorMsg.reserve(kMessageRoom);
}

void ErrorRing::WriteMsg(std::string_view head, std::string_view tail) {
    std::lock_guard lock(mutex_);
    if (count_ > 0) {
        const std::string& newest = NewestLocked().errorMsg;
        if (newest.size() == head.size() + tail.size() && newest.compare(0, head.size(), head) == 0 &&
            newest.compare(head.size(), tail.size(), tail) == 0)
            return;
    }
    ErrorInfo& info = AppendLocked();
    info.errorMsg.assign(head).append(tail);
    info.stackTrace.clear();
}

void ErrorRing::Write(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    std::lock_guard lock(mutex_);
    ErrorInfo& info = AppendLocked();
    info.errorMsg.assign("[").append(LogTypeName(type)).append("]").append(condition);
    info.stackTrace.assign(stackTrace);
}

ErrorInfo& ErrorRing::AppendLocked() {
    if (count_ >= slots_.size()) {
        DespawnLocked(std::move(slots_[first_]));
        first_ = (first_ + 1) % slots_.size();
        --count_;
    }
    ErrorInfo& slot = slots_[(first_ + count_) % slots_.size()];
    slot = NewErrorInfoLocked();
    ++count_;
    slot.time = UtilTime::UnixTick();
    return slot;
}

ErrorInfo ErrorRing::NewErrorInfoLocked() {
    if (pool_.empty()) return ErrorInfo{};
    ErrorInfo info = std::move(pool_.back());
    pool_.pop_back();
    return info;
}

void ErrorRing::DespawnLocked(ErrorInfo info) {
    info.time = 0;
    info.errorMsg.clear();
    info.stackTrace.clear();
    pool_.push_back(std::move(info));
}

std::vector<ErrorInfo> ErrorRing::Entries() const {
    std::lock_guard lock(mutex_);
    std::vector<ErrorInfo> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back(slots_[(first_ + i) % slots_.size()]);
    return out;
}

std::vector<ErrorInfo> ErrorRing::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<ErrorInfo> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        ErrorInfo& slot = slots_[(first_ + i) % slots_.size()];
        out.push_back(slot);
        DespawnLocked(std::move(slot));
    }
    first_ = 0;
    count_ = 0;
    return out;
}

std::size_t ErrorRing::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::size_t ErrorRing::PoolCount() const {
    std::lock_guard lock(mutex_);
    return pool_.size();
}

void ErrorRing::SetCapacity(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    capacity = std::max<std::size_t>(capacity, 1);
    // The newest entries that fit stay, oldest first; the others go back to the pool.
    while (count_ > capacity) {
        DespawnLocked(std::move(slots_[first_]));
        first_ = (first_ + 1) % slots_.size();
        --count_;
    }
    std::vector<ErrorInfo> next(capacity);
    for (std::size_t i = 0; i < count_; ++i) next[i] = std::move(slots_[(first_ + i) % slots_.size()]);
    slots_ = std::move(next);
    first_ = 0;
    pool_.reserve(kPoolSize + slots_.size());
}

} // namespace Tarvo::Lib
