#include "server_link/analytics/TrackingInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "engine/base/Clock.h"

namespace Tarvo::Lib {
namespace {

TEST(TrackingInfo, EachGroupKeepsItsLastItemsAndFullQueuesHandTheOldestBack) {
    engine::Clock::SetUtc(2026, 12, 27, 10, 30, 5);
    TrackingInfo t;
    EXPECT_EQ(t.PoolSize(), 5u);
    for (int i = 0; i < 5; ++i) t.AddTrackingItem(1, "e" + std::to_string(i), "p");
    t.AddTrackingItem(4, EnumEvent::EvNet_Usr, "x");
    t.AddTrackingItem(9, "ignored", "");
    const TrackInfo s = t.Snapshot();
    ASSERT_EQ(s.group1.size(), 3u); // capacity 3: e2, e3, e4
    EXPECT_EQ(s.group1.front().eventName, "e2");
    EXPECT_EQ(s.group4.at(0).eventName, "EvNet_Usr");
    EXPECT_TRUE(s.group2.empty());
    // Six items were taken from the pool of five; the two pushed out of group 1 went back to it in time.
    EXPECT_EQ(t.PoolSize(), 1u);
    const auto j = JsonText::Parse(t.GetTrackInfo());
    EXPECT_EQ(j["group1"][0]["time"], "2026-12-27T10:30:05Z");
    EXPECT_EQ(j["group4"][0]["parameter"], "x");
}

TEST(TrackingInfo, AQueueBelowOneIsUnbounded) {
    TrackingInfo::LocalQueue q(0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(q.Add(std::make_unique<TrackingItem>()), nullptr);
    EXPECT_EQ(q.size(), 50u);
    std::vector<std::unique_ptr<TrackingItem>> pool;
    q.MoveTo(pool);
    EXPECT_EQ(pool.size(), 50u);
    EXPECT_EQ(q.size(), 0u);
}

} // namespace
} // namespace Tarvo::Lib
