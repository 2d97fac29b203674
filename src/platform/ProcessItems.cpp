#include "platform/ProcessItems.h"

#include "engine/ProcessState.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/FacebookService.h"
#include "platform/services/GoogleSignInService.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/storage/Preferences.h"

#include <memory>
#include <tuple>

namespace platform {

namespace {

// Takes the installed instance out (the next use makes the default) and puts it back later.
template <class Service>
std::shared_ptr<std::unique_ptr<Service>> TakeOut() {
    return std::make_shared<std::unique_ptr<Service>>(Service::SetCurrent(nullptr));
}

template <class Service>
void PutBack(const std::shared_ptr<std::unique_ptr<Service>>& saved) {
    (void)Service::SetCurrent(std::move(*saved));
}

} // namespace

void AddProcessItems() {
    using engine::ProcessState;
    ProcessState::Add("preference store", [] {
        auto saved = TakeOut<Preferences>();
        return ProcessState::Restore([saved] { PutBack(saved); });
    });
    ProcessState::Add("service doubles", [] {
        auto saved = std::make_tuple(TakeOut<PurchaseService>(), TakeOut<RewardedVideoService>(),
                                     TakeOut<FacebookService>(), TakeOut<GoogleSignInService>(),
                                     TakeOut<DeviceBridge>(), TakeOut<AnalyticsAuthService>());
        return ProcessState::Restore([saved] { std::apply([](const auto&... s) { (PutBack(s), ...); }, saved); });
    });
    ProcessState::Add("network reachability", [] {
        return ProcessState::Restore([saved = Reachability::Forced()] { Reachability::Force(saved); });
    });
    ProcessState::Add("main-thread queue", [] {
        auto saved = std::make_shared<std::deque<std::function<void()>>>(MainThreadQueue::Shared().TakeAll());
        return ProcessState::Restore([saved] {
            MainThreadQueue& q = MainThreadQueue::Shared();
            q.Clear(); // what the test left would otherwise run in the next one
            for (auto& cb : *saved) q.Post(std::move(cb));
            saved->clear();
        });
    });
}

} // namespace platform
