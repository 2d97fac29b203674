// The fish-tank sample stage played through whole sessions, with its taps through the screen: foods
// drop into the tank from the first reel, the fish eats them, grows to a max fish that earns bonus
// coins, dies, and the tap on it pays what the tank saved (act 11500); free spins bring the gold
// turtle's foods; a tank saved mid-way comes back in a new session. Every spin's coins are checked
// against its stake, its win and what the tank paid.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "app/harness/TankPlay.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kTankStage = 1500;

// The script's part of the report's plot line ("..., custom {...}").
Json TankCustom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

class FishTankSession : public SessionFixture {
protected:
    // One spin whose coins must be the ones before, less its stake, plus its win and the tank's payout.
    SpinReport CheckedSpin(StageSession& s, std::int64_t& coins, int n) {
        auto r = s.Spin();
        EXPECT_TRUE(r) << "spin " << n << ": " << (r ? "" : r.error());
        if (!r) return {};
        EXPECT_EQ(r->coins, coins - r->stake + r->win + r->plotPaid) << "spin " << n;
        coins = r->coins;
        return std::move(*r);
    }
    static int Count(const SpinReport& r, int act) {
        return static_cast<int>(std::count(r.acts.begin(), r.acts.end(), act));
    }
};

TEST_F(FishTankSession, AFishGrowsToTheMaxDiesAndTheTapOnItPaysWhatTheTankSaved) {
    StageSession& s = Start(1, false, kTankStage);
    auto* tank = s.Engine().FindObjectOfType<Play::Plot1500>();
    ASSERT_NE(tank, nullptr);
    ASSERT_TRUE(tank->tuned) << "the stage's tuning holds every table the tank needs";
    ASSERT_TRUE(tank->fsTuned);
    // A new player's first fish is the scripted first cycle's, with its own growth table.
    ASSERT_EQ(s.Hub()->nStep, 0);
    EXPECT_EQ(s.Engine().FindObjectOfType<Play::Plot_Common>()->plotData[0].collectMax, 6);
    std::int64_t coins = s.Coins();
    int level = 0, maxSpins = 0, payouts = 0;
    std::int64_t bonusSeen = 0, savedSeen = 0, paid = 0;
    int n = 1;
    for (; n <= 600 && payouts == 0; ++n) {
        const SpinReport r = CheckedSpin(s, coins, n);
        if (HasFailure()) return;
        const Json custom = TankCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        if (r.plotPaid > 0) {
            ++payouts;
            paid = r.plotPaid;
            EXPECT_EQ(Count(r, Lib::kActPlotCoin), 1) << "the payout is settled once";
            break;
        }
        // The fish only grows until it is paid out, one level at a time; the tap on the dead fish starts
        // the new one at level 0 while the payout shows.
        if (custom["isFinish"].get<bool>()) continue;
        const int now = custom["growthLevel"].get<int>();
        EXPECT_TRUE(now == level || now == level + 1) << "spin " << n << ": " << r.plot;
        level = now;
        if (now == 4) ++maxSpins;
        bonusSeen = std::max<std::int64_t>(bonusSeen, custom["bonusCoin"].get<int>());
        savedSeen = std::max<std::int64_t>(savedSeen, custom["currentCoin"].get<int>());
    }
    ASSERT_EQ(payouts, 1) << "no fish was paid out within " << n << " spins";
    EXPECT_EQ(level, 4) << "this seed's first fish grew to the max before it died";
    EXPECT_GT(maxSpins, 0);
    EXPECT_GT(bonusSeen, 0) << "the max fish earned bonus coins from the second pool";
    // The payout is the saved and the bonus coins, at least what the last saves showed.
    EXPECT_GE(paid, savedSeen + bonusSeen);
    EXPECT_GT(s.Tank().deadFishTaps(), 0);
    EXPECT_GT(s.Tank().foodTaps(), 0) << "the player sent the fish to good foods on the way";
    EXPECT_EQ(s.ActCounts().at(Lib::kActPlotCoin), 1);
    // The first cycle ended with it, and a new fish swims in with the normal tables.
    EXPECT_EQ(s.Hub()->nStep, -1);
    for (int k = 0; k < 5; ++k) CheckedSpin(s, coins, ++n);
    EXPECT_FALSE(tank->deadfish);
    EXPECT_EQ(tank->currentBonusCoin, 0);
    EXPECT_LE(tank->growthLevel, 1);
    EXPECT_EQ(s.Engine().FindObjectOfType<Play::Plot_Common>()->plotData[0].collectMax, 10);
}

TEST_F(FishTankSession, FreeSpinsBringTheGoldTurtleWhoseFoodsTheFishEats) {
    StageSession& s = Start(2, false, kTankStage);
    auto* tank = s.Engine().FindObjectOfType<Play::Plot1500>();
    ASSERT_NE(tank, nullptr);
    std::int64_t coins = s.Coins();
    bool turtle = false;
    int n = 1;
    for (; n <= 400 && !turtle; ++n) {
        const SpinReport r = CheckedSpin(s, coins, n);
        if (HasFailure()) return;
        if (r.kind == SpinReport::Kind::Free && !tank->bonusFoods.empty()) turtle = true;
    }
    ASSERT_TRUE(turtle) << "no free spins brought the turtle within " << n << " spins";
    // At least the room class's least number of turtle foods, all of the kinds the growth row names.
    EXPECT_GE(tank->bonusFoods.size(), 5u);
    for (int id : tank->bonusFoods) EXPECT_TRUE(id == 7 || id == 8) << id;
    EXPECT_EQ(tank->bonusFoodPos.size(), tank->bonusFoods.size());
    // The run plays on; every spin's coins still add up.
    for (int k = 0; k < 20; ++k) CheckedSpin(s, coins, ++n);
}

TEST_F(FishTankSession, ATankSavedMidWayComesBackInANewSession) {
    Json saved;
    std::int64_t coins = 0;
    {
        StageSession& s = Start(3, false, kTankStage);
        auto* tank = s.Engine().FindObjectOfType<Play::Plot1500>();
        ASSERT_NE(tank, nullptr);
        coins = s.Coins();
        for (int n = 1; n <= 300; ++n) {
            CheckedSpin(s, coins, n);
            if (HasFailure()) return;
            // Mid-way: a grown fish with coins saved and food waiting in the tank, as the player leaves.
            if (tank->growthLevel >= 1 && !tank->foods.empty() && tank->currentCoin > 0 && !tank->deadfish) break;
        }
        saved = tank->Export();
        // The player puts the game away: as the app pauses, the stage saves at once and the device keeps
        // the player's records.
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
        ASSERT_TRUE(Lib::KeepOnDevice(Lib::GlobalData::Instance()));
        ASSERT_GE(saved["growthLevel"].get<int>(), 1) << saved.dump();
        ASSERT_FALSE(saved["food"].empty()) << saved.dump();
    }
    session_.reset();
    StageSession& s = Start(3, true, kTankStage);
    auto* tank = s.Engine().FindObjectOfType<Play::Plot1500>();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->growthLevel, saved["growthLevel"].get<int>());
    EXPECT_EQ(tank->growthIdx, std::min(tank->growthLevel, 3));
    EXPECT_EQ(tank->currentCoin, saved["currentCoin"].get<int>());
    EXPECT_EQ(tank->currentBonusCoin, saved["bonusCoin"].get<int>());
    ASSERT_EQ(tank->foods.size(), saved["food"].size()) << saved.dump();
    for (std::size_t i = 0; i < tank->foods.size(); ++i) {
        EXPECT_EQ(tank->foods[i]->id, saved["food"][i]["id"].get<int>());
        const engine::Vector3 p = tank->foods[i]->obj->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, saved["food"][i]["pos"]["x"].get<float>());
        EXPECT_FLOAT_EQ(p.y, saved["food"][i]["pos"]["y"].get<float>());
    }
    EXPECT_FALSE(tank->deadfish);
    // The restored fish goes on: it eats what was waiting, and spins add up.
    std::int64_t now = s.Coins();
    EXPECT_EQ(now, coins);
    for (int n = 1; n <= 5; ++n) CheckedSpin(s, now, n);
    EXPECT_GE(tank->currentCoin, saved["currentCoin"].get<int>());
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
