// The ballpark's and the burger shop's pick games climb their gauge: a won game ends a place up, a game
// without a win leaves the gauge, and the game at the last place is the big bonus (act 15000 instead of
// the level's own ask), after which the gauge starts again at its first place.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

struct GaugeCase {
    int stage;
    int levelAsk; // the act a game below the last place asks for its money with
    std::int32_t seed;
};

constexpr int kLastPlace = 3; // three pick levels, then the big bonus
constexpr int kBigGames = 2;

class SimBigBonusGauge : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(SimBigBonusGauge, WonGamesClimbTheGaugeToTheBigBonus) {
    const GaugeCase c = GetParam();
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simgauge"};
    PrepareSim(scratch.path.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = c.seed;
    o.stage = c.stage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    std::vector<int> acts;
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        if (const Lib::GlobalData* gd = Lib::GlobalData::Instance()) acts.push_back(gd->actID);
    });
    int levelGames = 0, bigGames = 0, climbs = 0, stays = 0;
    int pending = -1; // the gauge place a game asked its money at, until the game is played
    for (int k = 0; k < 60000 && bigGames < kBigGames; ++k) {
        const StageScene_v2::StageSceneData* sd = sim.Hub();
        ASSERT_NE(sd, nullptr);
        const int before = sd->bonusGameLevel;
        acts.clear();
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        sd = sim.Hub();
        for (int act : acts) {
            if (act == c.levelAsk) {
                EXPECT_LT(before, kLastPlace) << "spin " << k + 1 << ": a level's game at the last place";
                ++levelGames;
                pending = before;
            } else if (act == Lib::kActBigBonusSelect) {
                EXPECT_EQ(before, kLastPlace) << "spin " << k + 1 << ": the big bonus below the last place";
                ++bigGames;
                pending = before;
            }
        }
        const int after = sd->bonusGameLevel;
        if (!r->bonus) {
            EXPECT_EQ(after, before) << "spin " << k + 1 << ": the gauge moved without a game";
            continue;
        }
        ASSERT_GE(pending, 0) << "spin " << k + 1 << ": a game that asked for no money";
        if (pending == kLastPlace) {
            EXPECT_TRUE(r->bigBonus) << "spin " << k + 1;
            EXPECT_EQ(after, 0) << "spin " << k + 1 << ": the gauge after the big bonus";
        } else {
            EXPECT_FALSE(r->bigBonus) << "spin " << k + 1;
            EXPECT_TRUE(after == pending || after == pending + 1)
                << "spin " << k + 1 << ": the gauge went from " << pending << " to " << after;
            ++(after == pending + 1 ? climbs : stays);
        }
        pending = -1;
    }
    EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
    EXPECT_EQ(bigGames, kBigGames) << "stage " << c.stage;
    // Both ways out of a level's game come up: rare enough that the big bonus is a feat.
    EXPECT_GE(climbs, kLastPlace * kBigGames);
    EXPECT_GT(stays, 0);
    EXPECT_GT(levelGames, bigGames * 4);
}

INSTANTIATE_TEST_SUITE_P(PlotStages, SimBigBonusGauge,
                         ::testing::Values(GaugeCase{200, Lib::kActPlotDraw, 7},
                                           GaugeCase{300, Lib::kActBonusSelect, 7}),
                         [](const ::testing::TestParamInfo<GaugeCase>& i) {
                             return "Stage" + std::to_string(i.param.stage);
                         });

} // namespace
} // namespace Tarvo::Sim
