#include "server_link/ErrorRing.h"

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

ErrorRing::ErrorRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
    pool_.resize(kPoolSize);
}

void ErrorRing::WriteMsg(const std::string& msg) {
    std::lock_guard lock(mutex_);
    if (!logs_.empty() && logs_.back().errorMsg == msg) return;
    AppendLocked(msg, std::string());
}

void ErrorRing::Write(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    std::string msg;
    msg.reserve(condition.size() + 12);
    msg.append("[").append(LogTypeName(type)).append("]").append(condition);
    std::lock_guard lock(mutex_);
    AppendLocked(std::move(msg), stackTrace);
}

void ErrorRing::AppendLocked(std::string msg, std::string stack) {
    while (logs_.size() >= capacity_) {
        DespawnLocked(std::move(logs_.front()));
        logs_.pop_front();
    }
    ErrorInfo info = NewErrorInfoLocked();
    info.time = UtilTime::UnixTick();
    info.errorMsg = std::move(msg);
    info.stackTrace = std::move(stack);
    logs_.push_back(std::move(info));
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
    return {logs_.begin(), logs_.end()};
}

std::vector<ErrorInfo> ErrorRing::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<ErrorInfo> out(logs_.begin(), logs_.end());
    for (auto& info : logs_) DespawnLocked(std::move(info));
    logs_.clear();
    return out;
}

std::size_t ErrorRing::Count() const {
    std::lock_guard lock(mutex_);
    return logs_.size();
}

std::size_t ErrorRing::PoolCount() const {
    std::lock_guard lock(mutex_);
    return pool_.size();
}

void ErrorRing::SetCapacity(std::size_t capacity) {
    std::lock_guard lock(mutex_);
    capacity_ = std::max<std::size_t>(capacity, 1);
}

} // namespace Tarvo::Lib
