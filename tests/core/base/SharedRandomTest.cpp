#include "core/base/SharedRandom.h"

#include <algorithm>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

TEST(SharedRandom, EachEngineHasItsOwn) {
    engine::SysRandom mine(1), theirs(2);
    engine::Engine first;
    SetSharedRandom(&mine);
    EXPECT_EQ(&SharedRandom(), &mine);
    engine::Engine second;
    EXPECT_NE(&SharedRandom(), &mine); // the new engine's own, seeded from the clock
    EXPECT_EQ(&SharedRandom(first), &mine);
    SetSharedRandom(&theirs);
    EXPECT_EQ(&SharedRandom(first), &mine);
    EXPECT_EQ(&SharedRandom(second), &theirs);
    SetSharedRandom(second, nullptr);
    EXPECT_NE(&SharedRandom(second), &theirs);
    EXPECT_EQ(&SharedRandom(first), &mine);
}

TEST(SharedRandom, GoesWithItsEngine) {
    engine::SysRandom mine(1);
    {
        engine::Engine first;
        SetSharedRandom(&mine);
    }
    engine::Engine next;
    EXPECT_NE(&SharedRandom(), &mine);
}

TEST(SharedRandom, WithNoEngineNothingIsInstalled) {
    engine::LogCapture log;
    engine::SysRandom mine(1);
    SetSharedRandom(&mine);
    EXPECT_NE(&SharedRandom(), &mine);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no engine is running"));
    (void)SharedRandom().Next(10); // a generator still serves
}

// The short-lived generators' seeds: the clock's millisecond, or once a run's seed is given, a sequence of
// that seed alone, whatever the clock reads.
TEST(SharedRandom, SeedsFollowTheClockUntilARunsSeedIsGiven) {
    engine::Engine e;
    const std::int64_t base = 1'700'000'000'000;
    std::vector<int> fromClock;
    for (const int ms : {0, 1, 999, 437}) {
        engine::Clock::SetUtcMs(base + ms);
        fromClock.push_back(SeedMillisecond());
    }
    EXPECT_EQ(fromClock, (std::vector<int>{0, 1, 999, 437}));

    const auto seeded = [&](std::int32_t seed, std::int64_t clockMs) {
        engine::Clock::SetUtcMs(clockMs);
        SetSeedSource(e, seed);
        std::vector<int> got;
        for (int i = 0; i < 6; ++i) got.push_back(SeedMillisecond());
        return got;
    };
    const std::vector<int> once = seeded(4, base + 17);
    EXPECT_EQ(seeded(4, base + 912), once); // the clock has no say
    EXPECT_NE(seeded(5, base + 17), once);
    for (const int v : once) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1000);
    }
    EXPECT_NE(std::count(once.begin(), once.end(), once.front()), 6); // a sequence, not one value

    SetSeedSource(e, std::nullopt);
    engine::Clock::SetUtcMs(base + 250);
    EXPECT_EQ(SeedMillisecond(), 250);
}

} // namespace
} // namespace Tarvo::Lib
