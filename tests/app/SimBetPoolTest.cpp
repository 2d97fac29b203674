// The simulator's bet level: the stage pool fills by the bet's rate, as in play, so a feature funded from
// the pool grows with the bet. Stage 1800 fills its pool by 0.32 x 10 x 10 lines x the rate a paid spin.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "app/SimRun.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

// The pool's growth over the first paid spin at `bet` (the first cycle pays nothing out of the pool).
std::int64_t FirstSpinPoolGrowth(int bet) {
    testsupport::ScratchDir scratch{"tarvo-simbetpool"};
    PrepareSim(scratch.path.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 5;
    o.stage = 1800;
    o.betLevel = bet;
    auto sim = std::make_unique<SimDriver>(o);
    auto entered = sim->Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return -1;
    const std::int64_t before = sim->Hub()->ClassInfo().tbm;
    auto r = sim->Spin();
    EXPECT_TRUE(r) << r.error();
    const std::int64_t after = sim->Hub()->ClassInfo().tbm;
    sim.reset();
    platform::Preferences::SetCurrent(nullptr);
    return after - before;
}

TEST(SimBetPool, ThePoolFillsByTheRateOfTheBetInPlay) {
    engine::Log::SetEcho(false);
    // Bet levels 0, 1 and 3: rates 1, 2 and 8.
    EXPECT_EQ(FirstSpinPoolGrowth(0), 32);
    EXPECT_EQ(FirstSpinPoolGrowth(1), 64);
    EXPECT_EQ(FirstSpinPoolGrowth(3), 256);
}

} // namespace
} // namespace Tarvo::Sim
