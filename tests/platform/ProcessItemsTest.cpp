// The platform's process-wide items are put back by the test fixture.

#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/FacebookService.h"
#include "platform/services/GoogleSignInService.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/PurchaseService.h"
#include "platform/services/RewardedVideoService.h"
#include "platform/storage/Preferences.h"
#include "support/ProcessStateGuard.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Plays one test's life by hand: the listener gets its start event, change runs, then it gets its
// end event. Callers set state before the call and inspect it afterwards, which a test running
// under the real listener could not do for itself. current_test_info() is null outside a running
// test, so call this only from a test body.
void InsideTheFixture(const std::function<void()>& change) {
    testsupport::ProcessStateListener fixture;
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    fixture.OnTestStart(info);
    change();
    fixture.OnTestEnd(info);
}

TEST(PlatformProcessItems, PreferenceStoreInstalledBeforeTheTestComesBack) {
    testsupport::ScratchDir dir;
    auto mine = std::make_unique<Preferences>((dir.path / "mine.db").string());
    Preferences* raw = mine.get();
    (void)Preferences::SetCurrent(std::move(mine));
    InsideTheFixture([&] {
        // The test starts with none installed, and installs its own.
        EXPECT_EQ(Preferences::SetCurrent(std::make_unique<Preferences>((dir.path / "test.db").string())), nullptr);
    });
    EXPECT_EQ(&Preferences::Current(), raw);
}

// Installs a double, runs the fixture around a second one, then compares addresses, so an equal
// but different object would fail. The raw pointer is taken before std::move because mine is null
// afterwards. The nullptr expected from SetCurrent inside shows that the start event had already
// set the first double aside.
template <class Service, class Local>
void ExpectServicePutBack() {
    auto mine = std::make_unique<Local>();
    Service* raw = mine.get();
    (void)Service::SetCurrent(std::move(mine));
    InsideTheFixture([] { EXPECT_EQ(Service::SetCurrent(std::make_unique<Local>()), nullptr); });
    EXPECT_EQ(&Service::Current(), raw);
}

TEST(PlatformProcessItems, ServiceDoublesComeBack) {
    ExpectServicePutBack<PurchaseService, LocalPurchaseService>();
    ExpectServicePutBack<RewardedVideoService, LocalRewardedVideoService>();
    ExpectServicePutBack<FacebookService, LocalFacebookService>();
    ExpectServicePutBack<GoogleSignInService, LocalGoogleSignInService>();
    ExpectServicePutBack<DeviceBridge, LocalDeviceBridge>();
    ExpectServicePutBack<AnalyticsAuthService, LocalAnalyticsAuthService>();
}

TEST(PlatformProcessItems, NetworkReachability) {
    Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
    InsideTheFixture([] { Reachability::Force(NetworkReachability::NotReachable); });
    EXPECT_EQ(Reachability::Forced(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Both closures hold ran by reference, so the queue must be emptied before this function returns.
// The end event drops closure 2 and puts closure 1 back, so Pump runs exactly one and ran ends as
// {1}.
TEST(PlatformProcessItems, MainThreadQueueDropsWhatTheTestLeft) {
    std::vector<int> ran;
    MainThreadQueue::Shared().Post([&ran] { ran.push_back(1); });
    InsideTheFixture([&ran] {
        EXPECT_EQ(MainThreadQueue::Shared().Pending(), 0u);
        MainThreadQueue::Shared().Post([&ran] { ran.push_back(2); });
    });
    EXPECT_EQ(MainThreadQueue::Shared().Pump(), 1u);
    EXPECT_EQ(ran, std::vector<int>{1});
}

} // namespace
} // namespace platform
