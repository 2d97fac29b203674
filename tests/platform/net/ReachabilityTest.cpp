#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {

using platform::NetworkInterface;
using platform::NetworkReachability;
using platform::Reachability;

TEST(Reachability, ClassifiesInterfaces) {
    const NetworkInterface lo{"lo", true, true, true, false};
    const NetworkInterface wiredUp{"eth0", true, false, true, false};
    const NetworkInterface wifiUp{"wlan0", true, false, true, true};
    const NetworkInterface wifiDown{"wlan0", false, false, true, true};
    const NetworkInterface noAddress{"eth1", true, false, false, false};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        NetworkReachability expected;
    };
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{lo}, NetworkReachability::NotReachable},
        {{lo, wifiDown, noAddress}, NetworkReachability::NotReachable},
        {{lo, wifiUp}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{lo, wiredUp}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{wifiDown, wiredUp}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Reachability::FromInterfaces(cases[i].interfaces), cases[i].expected) << "row " << i;
}

TEST(Reachability, SystemListsLoopbackOnce) {
    const auto interfaces = Reachability::SystemInterfaces();
    int loopbacks = 0;
    for (const auto& i : interfaces) loopbacks += i.name == "lo";
    EXPECT_EQ(loopbacks, 1);
    // never carrier data from the system on this platform
    EXPECT_NE(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST(Reachability, ForcedValueWinsUntilCleared) {
    const auto system = Reachability::Current();
    for (auto forced : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                        NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::Force(forced);
        EXPECT_EQ(Reachability::Current(), forced);
    }
    Reachability::Force(std::nullopt);
    EXPECT_EQ(Reachability::Current(), system);
}

} // namespace
