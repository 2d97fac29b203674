#pragma once
// Holds the game's instance of one service: made on first use, replaceable by tests. Internal to platform.

#include <memory>
#include <mutex>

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
    void Set(std::unique_ptr<Service> service) {
        std::lock_guard lock(mutex_);
        service_ = std::move(service);
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Service> service_;
};

} // namespace platform::detail
