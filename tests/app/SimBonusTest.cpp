// The pick bonus of sample stage 900, played headless by the simulator and tapped through by a session.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/ActId.h"
#include "core/records/user/UserStageData.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

// The wheel's kinds as the sample's tuning had them before its free-spin prize: coins, tickets and the
// Princess game, so a bonus ends within the spin that brought it.
void WithoutWheelFreeSpins() {
    auto* mb = engine::Engine::Get().FindObjectOfType<StageScene_v2::Bonus::MultiBonusController>(true);
    ASSERT_NE(mb, nullptr);
    mb->wheelResultSrc = {5, 2, 0, 3, 0};
    StageScene_v2::Bonus::FillWheelBag(mb->wheelResults, mb->wheelResultSrc);
}

constexpr int kBonusStage = 900;

// A scene with the bonus symbol's part and a game of one count-pick level; `edit` changes it.
nlohmann::json BonusScene(const std::function<void(nlohmann::json& game, nlohmann::json& level)>& edit = {}) {
    nlohmann::json level = {
        {"selectType", 0},
        {"rewardType", {7, 9}},
        {"rewardValue", {{{"col", {1, 2, 3}}}, {{"col", nlohmann::json::array()}}}},
        {"maxCount", 2},
        {"selectObjects", {{{"ref", "Root/L/P0"}}, {{"ref", "Root/L/P1"}}, {{"ref", "Root/L/P2"}}}}};
    nlohmann::json game = {{"pageChangeType", 3}, {"gameLevels", {{{"ref", "Root/L"}, {"component", "GameLevel"}}}}};
    if (edit) edit(game, level);
    return {
        {"objects",
         {{{"name", "Bonus"}, {"components", {{{"type", "Bonus"}, {"fields", {{"bonusRoot", {{"ref", "Root"}}}}}}}}},
          {{"name", "Root"},
           {"components", {{{"type", "BonusGame"}, {"fields", game}}}},
           {"children", {{{"name", "L"}, {"components", {{{"type", "GameLevel"}, {"fields", level}}}}}}}}}}};
}

TEST(SimBonusMath, CountPickLevelsAreReadAndOtherGamesRefused) {
    auto plain = BonusMath(BonusScene());
    ASSERT_TRUE(plain) << plain.error();
    ASSERT_EQ(plain->size(), 1u);
    EXPECT_EQ((*plain)[0].counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((*plain)[0].picks, 2);
    auto none = BonusMath(nlohmann::json{{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "a stage without a bonus game";

    using Edit = std::function<void(nlohmann::json&, nlohmann::json&)>;
    struct Case {
        const char* what;
        Edit edit;
    };
    const Case refused[] = {
        {"coin shares", [](auto&, auto& l) { l["rewardType"] = {2}; }},
        {"a fail level", [](auto&, auto& l) { l["selectType"] = 1; }},
        {"fixed amounts", [](auto&, auto& l) { l["fixedReward"] = true; }},
        {"more counts than objects",
         [](auto&, auto& l) {
             l["rewardValue"][0]["col"] = {1, 2, 3, 4};
         }},
        {"collect mode", [](auto& g, auto&) { g["getTotalMoney"] = true; }},
        {"repeated levels", [](auto& g, auto&) { g["pageChangeType"] = 4; }},
        {"a big bonus",
         [](auto& g, auto&) {
             g["bigBonusLevel"] = {{"ref", "Root/L"}};
         }},
        {"no levels", [](auto& g, auto&) { g["gameLevels"] = nlohmann::json::array(); }},
    };
    for (const Case& c : refused) EXPECT_FALSE(BonusMath(BonusScene(c.edit))) << c.what;

    nlohmann::json multi = BonusScene();
    multi["objects"][1]["components"] = {{{"type", "MultiBonusController"}, {"fields", nlohmann::json::object()}}};
    auto refusedMulti = BonusMath(multi);
    ASSERT_FALSE(refusedMulti);
    EXPECT_EQ(refusedMulti.error(), "a multi bonus");
}

class SimBonusTest : public ::testing::Test {
protected:
    SimBonusTest() { engine::Log::SetEcho(false); }
    ~SimBonusTest() override { platform::Preferences::SetCurrent(nullptr); }
    testsupport::ScratchDir scratch_{"tarvo-simbonus"};
};

// Level 1 hides 2, 3, 5, 6, 10 (two picks), level 2 hides 4, 6, 8, 10, 16 (one pick), each times the bet
// of 10 at level 1: a bonus pays between 110 and 320, settled by act 15300 after act 15200.
TEST_F(SimBonusTest, TheHeadlessBonusPaysItsPicksAndSettlesThem) {
    PrepareSim((scratch_.path / "sim").string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 5;
    o.stage = kBonusStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    int bonuses = 0;
    std::int64_t stake = 0, win = 0;
    const std::int64_t start = sim.Coins();
    for (int k = 0; k < 3000; ++k) {
        auto r = sim.Spin();
        ASSERT_TRUE(r) << r.error();
        stake += r->stake;
        win += r->win;
        if (!r->bonus) continue;
        ++bonuses;
        EXPECT_GE(r->bonusWin, 110);
        EXPECT_LE(r->bonusWin, 320);
        EXPECT_LE(r->bonusWin, r->win);
    }
    EXPECT_GE(bonuses, 10);
    EXPECT_EQ(sim.Coins() - start, win - stake + sim.CoinsBought()) << "the bonus is credited once";
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kActBonusSelect), bonuses);
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kActBonusCoin), bonuses);
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
}

// Stage 1000's multi bonus at a bet of 10 and the base level 20: coin segments of 40 to 160, a pick game of
// two picks at 20 to 160, tickets at nothing, a jackpot ladder of the bonus money asked for as it opens,
// 1 to 4 wheel spins a bonus, and the consolation coin of 200 at the end, settled by the in-app server;
// every prize reported with 2051 while spins follow, 2050 last.
TEST_F(SimBonusTest, TheHeadlessMultiBonusPlaysItsPlanAndSettlesIt) {
    PrepareSim((scratch_.path / "multi-sim").string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 4;
    o.stage = 1000;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    int bonuses = 0, wheelSpins = 0;
    std::array<int, 5> prizes{};
    std::int64_t stake = 0, win = 0;
    const std::int64_t start = sim.Coins();
    for (int k = 0; k < 3000; ++k) {
        auto r = sim.Spin();
        ASSERT_TRUE(r) << r.error();
        stake += r->stake;
        win += r->win;
        if (!r->bonus) continue;
        ++bonuses;
        const int spins = std::accumulate(r->prizes.begin(), r->prizes.end(), 0);
        EXPECT_GE(spins, 1);
        EXPECT_LE(spins, 4);
        wheelSpins += spins;
        for (std::size_t i = 0; i < prizes.size(); ++i) prizes[i] += r->prizes[i];
        // The steered retrigger game always lands on its slot that goes on, and that slot holds no coin.
        EXPECT_EQ(r->consolation, 0);
        // Free spins pay what their reels bring; a jackpot pays at most its ladder's top, half the bonus
        // money; the other prizes have a ceiling.
        std::int64_t jackpots = 0;
        for (std::int64_t pay : r->jackpotPays) {
            EXPECT_GT(pay, 0);
            EXPECT_LE(pay, sim.Hub()->userStage->RoomClass(0)->sExt->bm / 2) << "the ladder's top";
            jackpots += pay;
        }
        EXPECT_EQ(static_cast<int>(r->jackpotPays.size()), r->prizes[2]);
        EXPECT_LE(r->jackpotTops, r->prizes[2]);
        if (r->prizes[4] == 0)
            EXPECT_LE(r->bonusWin - r->consolation - jackpots, 260 * (spins - r->prizes[2]))
                << "the largest coin segment, 1.3 coin bases";
        EXPECT_LE(r->bonusWin, r->win);
    }
    EXPECT_GE(bonuses, 10);
    EXPECT_GT(prizes[0], 0);
    EXPECT_GT(prizes[1], 0);
    EXPECT_GT(prizes[3], 0);
    EXPECT_GT(prizes[4], 0);
    EXPECT_GT(prizes[2], 0);
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kActBonusSelect), prizes[2])
        << "each jackpot asks for its bonus money";
    EXPECT_EQ(sim.Coins() - start, win - stake + sim.CoinsBought()) << "every prize credited once";
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kSockActCollectWin), bonuses);
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kSockActCollectWinFlag), wheelSpins - bonuses);
    EXPECT_EQ(std::count(sim.Acts().begin(), sim.Acts().end(), Lib::kActBonusCoin), 0) << "no pick-bonus settlement";
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
}

// A played session taps the picks: two reveals, then one, each level's result the sum of its reveals,
// the paid total their sum, credited once and settled.
TEST_F(SimBonusTest, ASessionTapsThroughTheBonusAndReportsWhatItRevealed) {
    StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (scratch_.path / "play").string();
    o.seed = 3;
    o.stage = kBonusStage;
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    ASSERT_TRUE(entered) << entered.error();
    std::optional<StageScene_v2::BonusPlay> bonus;
    std::int64_t before = 0, after = 0;
    for (int k = 0; k < 600 && !bonus; ++k) {
        before = session.Coins();
        auto r = session.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->bonus) bonus = r->bonus, after = r->coins, before -= r->stake;
    }
    ASSERT_TRUE(bonus) << "no pick bonus in 600 spins";
    ASSERT_EQ(bonus->levels.size(), 2u);
    EXPECT_EQ(bonus->levels[0].reveals.size(), 2u);
    EXPECT_EQ(bonus->levels[1].reveals.size(), 1u);
    std::int64_t sum = 0;
    for (const auto& level : bonus->levels) {
        std::int64_t shown = 0;
        for (const std::string& t : level.reveals) shown += std::stoll(t);
        EXPECT_EQ(level.result, shown);
        sum += level.result;
    }
    EXPECT_EQ(bonus->total, sum);
    EXPECT_GE(bonus->total, 110);
    EXPECT_GE(after - before, bonus->total) << "the bonus is credited with the spin's own win";
    EXPECT_EQ(session.ActCounts().count(Lib::kActBonusCoin), 1u);
}

// Stage 1000's bonus symbols start the multi bonus: the session spins the wheel, taps through the prize
// game and the retrigger game and closes the total, which is credited once.
TEST_F(SimBonusTest, ASessionPlaysTheMultiBonusFromTheWheelToItsTotal) {
    StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (scratch_.path / "multi").string();
    o.seed = 2;
    o.stage = 1000;
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    ASSERT_TRUE(entered) << entered.error();
    WithoutWheelFreeSpins();
    std::optional<StageScene_v2::BonusPlay> bonus;
    std::int64_t before = 0, after = 0;
    for (int k = 0; k < 600 && !bonus; ++k) {
        before = session.Coins();
        auto r = session.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->bonus) bonus = r->bonus, after = r->coins, before -= r->stake;
    }
    ASSERT_TRUE(bonus) << "no multi bonus in 600 spins";
    ASSERT_GE(bonus->steps.size(), 3u);
    EXPECT_EQ(bonus->steps.front(), "wheel");
    EXPECT_EQ(bonus->steps.back(), "result");
    EXPECT_NE(std::find(bonus->steps.begin(), bonus->steps.end(), "retrigger game"), bonus->steps.end());
    std::int64_t revealed = 0;
    for (const auto& level : bonus->levels) revealed += level.result;
    EXPECT_LE(revealed, bonus->total) << "coin prizes add to what the games revealed";
    EXPECT_GT(bonus->total, 0);
    // The spin's own win and the bonus total, nothing twice.
    EXPECT_GE(after - before, bonus->total);
    EXPECT_LT(after - before, 2 * bonus->total + 1000);
    auto again = session.Spin();
    EXPECT_TRUE(again) << "play goes on after the bonus: " << again.error();
}

} // namespace
} // namespace Tarvo::Sim
