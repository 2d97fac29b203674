// The pet-care and ladder-draw sample stages played through whole sessions: a pet arrives, grows
// through its four levels and joins the collection; a ladder is built rung by rung and the rogue runs
// it down into a pot, whose coins go to the total win and count a safe. Every spin's coins are checked
// against its stake and win, and the plot's state is read from the run's report after each spin.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/events/ActId.h"
#include "engine/object/Engine.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;

// The script's part of the report's plot line ("..., custom {...}").
Json Custom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Json::parse(plot.substr(at + 9), nullptr, false);
}

class PetLadderSession : public SessionFixture {};

TEST_F(PetLadderSession, APetGrowsThroughItsLevelsIntoTheCollectionAndEverySpinsCoinsAddUp) {
    StageSession& s = Start(1, false, 1100);
    ASSERT_NE(s.Engine().FindObjectOfType<Play::Plot1100>(), nullptr);
    std::int64_t coins = s.Coins();
    int arrived = -1, levels = 0, lastLevel = 0;
    bool completionActs = false;
    Json custom;
    int spins = 0;
    for (; spins < 600; ++spins) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << spins + 1;
        coins = r->coins;
        custom = Custom(r->plot);
        ASSERT_TRUE(custom.is_object()) << r->plot;
        const int pet = custom["currentPet"].get<int>();
        const int level = custom["growthLevel"].get<int>();
        if (arrived < 0 && pet >= 0) arrived = spins;
        // A pet's levels only go up, one at a time, until it joins the collection.
        if (pet >= 0) {
            EXPECT_TRUE(level == lastLevel || level == lastLevel + 1) << r->plot;
            levels = std::max(levels, level);
            lastLevel = level;
        }
        // The pet's completion settles its collection with the in-app server.
        if (std::find(r->acts.begin(), r->acts.end(), Lib::kActBigBonusSelect) != r->acts.end()) completionActs = true;
        if (!custom["collectedPet"].empty() && completionActs) break;
    }
    ASSERT_GE(arrived, 0) << "no pet came within " << spins << " spins";
    ASSERT_EQ(custom["collectedPet"].size(), 1u) << "no pet was collected within " << spins << " spins";
    EXPECT_EQ(levels, 3) << "the pet grew through levels 0 to 3 before it finished the fourth";
    EXPECT_EQ(custom["currentPet"], -1) << "the machine is free for the next pet";
    EXPECT_EQ(custom["growthLevel"], 0);
    EXPECT_TRUE(completionActs);
    const auto* plot = s.Engine().FindObjectOfType<Play::Plot1100>();
    EXPECT_EQ(plot->bonusCount, 1);
    EXPECT_FLOAT_EQ(plot->GaugeHeight(), 0.0f) << "the gauge empties for the next pet";
    // Play goes on: the next pet comes and the collection stays.
    for (int k = 0; k < 40; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win);
        coins = r->coins;
        custom = Custom(r->plot);
    }
    EXPECT_EQ(custom["collectedPet"].size(), 1u);
}

TEST_F(PetLadderSession, TheRogueRunsTheWholeLadderIntoAPotAndEverySpinsCoinsAddUp) {
    StageSession& s = Start(1, false, 1200);
    const auto* ladder = s.Engine().FindObjectOfType<Play::Plot1200>();
    ASSERT_NE(ladder, nullptr);
    ASSERT_EQ(ladder->maxArrowPos, 4);
    std::int64_t coins = s.Coins();
    Json custom, before;
    int rungs = 0, spins = 0;
    for (; spins < 600; ++spins) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << spins + 1;
        coins = r->coins;
        custom = Custom(r->plot);
        ASSERT_TRUE(custom.is_object()) << r->plot;
        if (custom["safeCnt"].get<int>() > 0) break;
        // Each row gets one rung, on one side, in order.
        const int built = custom["currentArrowPos"].get<int>();
        EXPECT_TRUE(built == rungs || built == rungs + 1) << r->plot;
        EXPECT_EQ(custom["currentLeftSteps"].size() + custom["currentRightSteps"].size(),
                  static_cast<std::size_t>(built));
        rungs = built;
        before = custom;
    }
    ASSERT_EQ(custom["safeCnt"], 1) << "no run within " << spins << " spins";
    EXPECT_EQ(rungs, 4) << "the run starts once the ladder is whole";
    EXPECT_GT(custom["totalWinCoins"].get<int>(), 0) << "the pot's coins went to the total win";
    // The rogue is back at the top and a fresh ladder is built as play goes on.
    for (int k = 0; k < 6; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win);
        coins = r->coins;
        custom = Custom(r->plot);
    }
    EXPECT_FALSE(ladder->completeLadder);
    EXPECT_LT(custom["currentArrowPos"].get<int>(), 4);
    EXPECT_EQ(custom["safeCnt"], 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
