#pragma once
// Callbacks that services deliver "on the main thread": any thread posts, the frame loop pumps once a
// frame. A game callback never runs on a worker thread, and never inside the call that caused it.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The game's queue; the frame loop calls Shared().Pump() each frame.
    static MainThreadQueue& Shared();

    void Post(std::function<void()> callback); // any thread
    // Runs what was posted before this call, in order; what those callbacks post waits for the next Pump.
    // A callback that throws is logged and the rest still run. Returns how many ran.
    size_t Pump();
    [[nodiscard]] size_t Pending() const;
    void Clear();
    // What waits, taken out in order (to be put back with Post).
    [[nodiscard]] std::deque<std::function<void()>> TakeAll();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

// A service's hold on its own callbacks: posted through it, they are dropped once the service is gone.
class CallbackGuard {
public:
    explicit CallbackGuard(MainThreadQueue& queue) : queue_(&queue), alive_(std::make_shared<char>()) {}
    void Post(std::function<void()> callback) const {
        queue_->Post([alive = std::weak_ptr<char>(alive_), cb = std::move(callback)] {
            if (alive.lock()) cb();
        });
    }
    [[nodiscard]] MainThreadQueue& Queue() const { return *queue_; }

private:
    MainThreadQueue* queue_;
    std::shared_ptr<char> alive_;
};

} // namespace platform
