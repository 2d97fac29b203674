// The in-app server's wheel acts on the shipped stage-500 tuning: the prize mix its wheel deals, the
// first cycle's scripted bonus and the coins of each bonus settled as the device settles them.

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StageActFixture_v1.h"
#include "core/json/JsonText.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::StageActFixture_v1;

std::string ShippedInfo() {
    std::ifstream in(std::string(TARVO_DEFAULT_DATA_DIR) + "/stage_v1/500/info.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stage 500 in room class 1 at level 40 with a mean total bet of 10, its stage info the shipped one.
class Stage500WheelData : public StageActFixture_v1 {
protected:
    Stage500WheelData() {
        const std::string text = ShippedInfo();
        EXPECT_FALSE(text.empty());
        doc = JsonText::Parse(text);
        gd().stageStateString = text;
        const std::optional<RoomInfo> room = handler->rInfo;
        Attach(); // the handler reads its tuning as it attaches
        handler->rInfo = room;
        for (const Json& rate : doc["sData"]["bonus"]["payRate"]["a"]) hub->pays.push_back(rate.get<float>());
        hub->avgTotalBet = 10;
        server().usr.uInfo.coin = 100000;
    }
    StageAdd500& add(int rc = 1) { return std::get<StageAdd500>(*copyPart(rc).sAdd); }
    void Act(int ty, std::int64_t win = 0) {
        gd().ty = ty;
        gd().lastWin = win;
        handler->Send(16005);
    }
    // What the device settles for a step: a coin segment's amount, a pick game's or the jackpot game's
    // budget in full (the most it may pay), some free-spin wins.
    static std::int64_t Win(const DonStepResult& s) {
        switch (s.gty) {
        case 0: return 1200;
        case 4: return 8000;
        default: return s.bm;
        }
    }
    // Plays one bonus: the draw, each step settled in turn, the lost retrigger game with its consolation
    // coin. Answers the steps drawn.
    std::vector<DonStepResult> PlayBonus(std::int64_t lastCoin, std::int64_t& paid) {
        Act(0);
        const F16005* reply = handler->msg.Get<F16005>();
        if (!reply) return {};
        const std::vector<DonStepResult> steps = reply->wResult;
        for (const DonStepResult& s : steps) {
            Act(1, Win(s));
            paid += Win(s);
        }
        Act(2, lastCoin);
        paid += lastCoin;
        return steps;
    }

    Json doc;
};

// The retrigger bag (4, 3, 2 and 1 bonuses of one to four steps) deals 20 steps every 10 bonuses and the
// wheel every prize of its 16 positions once a cycle, the free spins on one of its coin positions: 80
// bonuses are 160 steps, ten whole cycles.
TEST_F(Stage500WheelData, EightyBonusesDealTenWholeWheelCycles) {
    std::array<int, 5> kinds{};
    std::array<int, 4> lengths{};
    std::int64_t paid = 0;
    const std::int64_t before = server().usr.uInfo.coin;
    for (int b = 0; b < 80; ++b) {
        const std::vector<DonStepResult> steps = PlayBonus(400, paid);
        ASSERT_GE(steps.size(), 1u);
        ASSERT_LE(steps.size(), 4u);
        ++lengths[steps.size() - 1];
        EXPECT_EQ(hub->retriggerWinMax, static_cast<int>(steps.size()) - 1);
        for (const DonStepResult& s : steps) {
            ASSERT_GE(s.gty, 0);
            ASSERT_LE(s.gty, 4);
            ++kinds[static_cast<std::size_t>(s.gty)];
            if (s.gty == 4) EXPECT_GE(s.bm, 400 * 10 * 40) << "free spins may win up to 400 bets";
            if (s.gty == 2) EXPECT_GE(s.bm, 35 * 10 * 40);
            if (s.gty == 1) EXPECT_GE(s.bm, 27 * 10 * 40) << "the Armory game's budget";
        }
        ASSERT_TRUE(add().wResult.empty()) << "every step was settled";
    }
    EXPECT_EQ(lengths, (std::array<int, 4>{32, 24, 16, 8}));
    // coins, kind 1 (the Armory game, which the wheel shows on the segment a kind-1 step lands on; no
    // ticket, which keeps its step and would block every later bonus), jackpots, Princess games, free spins
    EXPECT_EQ(kinds, (std::array<int, 5>{100, 10, 10, 30, 10}));
    EXPECT_TRUE(reports().empty()) << reports().front();
    EXPECT_EQ(server().usr.uInfo.coin, before + paid) << "each bonus is paid at its end, in full";
}

// A new player's first bonus in room class 0 is the scripted one: two steps, a coin and a pick game,
// funded by the script's amounts; its end closes the script and the next bonus comes from the wheel.
TEST_F(Stage500WheelData, TheFirstCycleBonusIsScriptedAndEndsTheScript) {
    handler->rInfo->rClass = 0;
    handler->uStage->comm.sExt.nStep = 0;
    std::int64_t paid = 0;
    std::vector<DonStepResult> steps = PlayBonus(0, paid);
    ASSERT_EQ(steps.size(), 2u);
    std::array<int, 5> kinds{};
    for (const DonStepResult& s : steps) {
        ++kinds[static_cast<std::size_t>(s.gty)];
        EXPECT_EQ(s.bm, 400 * 40) << s.gty;
    }
    EXPECT_EQ(kinds, (std::array<int, 5>{1, 0, 0, 1, 0}));
    EXPECT_EQ(handler->uStage->comm.sExt.nStep, -1);
    steps = PlayBonus(0, paid);
    // The wheel's own steps: as many as the retrigger bag draws (0 to 3 wins), the script over.
    EXPECT_GE(steps.size(), 1u);
    EXPECT_LE(steps.size(), 4u);
    EXPECT_EQ(handler->uStage->comm.sExt.nStep, -1);
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// The consolation coin of a lost retrigger game is at most one mean total bet at the player's level.
TEST_F(Stage500WheelData, TheConsolationCoinIsHeldAtOneBet) {
    std::int64_t paid = 0;
    PlayBonus(400, paid);
    EXPECT_TRUE(reports().empty());
    PlayBonus(401, paid);
    ASSERT_FALSE(reports().empty());
    EXPECT_NE(reports().back().find("too much gCoin rtFailCoin"), std::string::npos) << reports().back();
}

} // namespace
} // namespace Tarvo::Lib
