/*
 * Passes callbacks from the posting threads to the one that pumps, with one mutex guarding the
 * deque. Pump takes the whole batch under the lock and runs it after the lock is released, so a
 * callback may call Post without deadlock.
 */
#include "platform/services/MainThreadQueue.h"

#include "engine/base/Log.h"

#include <exception>
#include <optional>

namespace platform {

MainThreadQueue& MainThreadQueue::Shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> callback) {
    // Calling an empty std::function throws, so one is dropped here rather than queued.
    if (!callback) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

size_t MainThreadQueue::Pump() {
    // Most frames have nothing waiting: then no batch is made (an empty deque still allocates).
    std::optional<std::deque<std::function<void()>>> taken;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return 0;
        // The swap leaves queue_ empty: with A and B waiting, a C posted by A lands in queue_ and
        // stays there until the next Pump.
        taken.emplace().swap(queue_);
    }
    auto& batch = *taken;
    for (auto& cb : batch) {
        try {
            cb();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("main thread callback failed: ") + e.what());
        } catch (...) {
            engine::Log::Exception("main thread callback failed");
        }
    }
    // Callbacks that threw are counted too.
    return batch.size();
}

std::deque<std::function<void()>> MainThreadQueue::TakeAll() {
    std::deque<std::function<void()>> out;
    std::lock_guard lock(mutex_);
    out.swap(queue_);
    return out;
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

} // namespace platform
