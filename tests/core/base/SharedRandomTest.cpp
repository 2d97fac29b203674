#include "core/base/SharedRandom.h"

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

} // namespace
} // namespace Tarvo::Lib
