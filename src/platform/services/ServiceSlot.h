#pragma once
// Holds the game's instance of one service: made on first use, replaceable by tests. Internal to platform.

#include <memory>
#include <mutex>
#include <utility>

namespace platform::detail {

template <class Service>
class ServiceSlot {
public:
    template <class Make>
    Service& Get(Make make) {
        std::lock_guard lock(mutex_);
        if (!service_) service_ = make();
        return *service_;
    }
    // Returns the one replaced, so it goes outside the lock (or is kept to be put back).
    std::unique_ptr<Service> Set(std::unique_ptr<Service> service) {
        std::lock_guard lock(mutex_);
        std::swap(service_, service);
        return service;
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Service> service_;
};

} // namespace platform::detail
