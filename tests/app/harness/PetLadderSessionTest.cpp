// The pet-care and ladder-draw sample stages played through whole sessions: a pet arrives, grows
// through its four levels and joins the collection; a ladder is built rung by rung and the rogue runs
// it down into a pot, whose coins go to the total win and count a safe. Every spin's coins are checked
// against its stake and win, and the plot's state is read from the run's report after each spin.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/errors/IErrorChannel.h"
#include "core/errors/ThreadErrorChannel.h"
#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;

// The script's part of the report's plot line ("..., custom {...}").
Json Custom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

// "1,500" -> 1500.
std::int64_t Amount(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

// The player's coins spin by spin. A spin pays its win as it ends, except on a stage whose runs are paid
// as one total: a run's spins credit nothing, and the run's total comes in once, as the run closes on its
// last spin or with the spin after it.
struct Purse {
    std::int64_t coins = 0;
    std::int64_t owed = 0; // a run's total still to come in
    void Take(const StageSession& s, const SpinReport& r, const std::string& what) {
        const bool asTotal = s.Hub()->jsonRule_Engine.rule.bonusFS.totalMoney;
        const bool inRun = asTotal && r.kind == SpinReport::Kind::Free;
        const std::int64_t expected = coins + owed - r.stake + (inRun ? 0 : r.win);
        owed = 0;
        if (inRun && r.fsEnd && r.coins != expected) {
            EXPECT_EQ(r.coins, expected + r.fsEnd->total) << what << ": the run's total came in as it closed";
        } else {
            EXPECT_EQ(r.coins, expected) << what;
            if (inRun && r.fsEnd) owed = r.fsEnd->total;
        }
        coins = r.coins;
    }
};

class PetLadderSession : public SessionFixture {
protected:
    // Spins until a spin plays a plot game (at most `limit` spins), checking every spin's coins; the
    // plot's state of the spin before it is kept in `before`.
    std::optional<SpinReport> SpinToBonus(StageSession& s, int limit, Json& before, Purse& coins) {
        for (int n = 0; n < limit; ++n) {
            auto r = s.Spin();
            EXPECT_TRUE(r) << "spin " << n + 1 << ": " << r.error();
            if (!r) return std::nullopt;
            coins.Take(s, *r, "spin " + std::to_string(n + 1));
            if (r->bonus) return std::move(*r);
            before = Custom(r->plot);
        }
        return std::nullopt;
    }
};

TEST_F(PetLadderSession, APetGrowsThroughItsLevelsIntoTheCollectionAndEverySpinsCoinsAddUp) {
    StageSession& s = Start(1, false, 1100);
    ASSERT_NE(s.Engine().FindObjectOfType<Play::Plot1100>(), nullptr);
    // The start-up's "Init" message reached the plot: the generator asks it for the symbol it waits for.
    const auto* gen = dynamic_cast<const Play::Gen_Std*>(s.Hub()->gen.get());
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(static_cast<bool>(gen->ForceCheck));
    Purse coins{s.Coins()};
    int arrived = -1, levels = 0, lastLevel = 0;
    bool completionActs = false;
    Json custom;
    int spins = 0;
    for (; spins < 600; ++spins) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        coins.Take(s, *r, "spin " + std::to_string(spins + 1));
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
        coins.Take(s, *r, "after the game");
        custom = Custom(r->plot);
    }
    EXPECT_EQ(custom["collectedPet"].size(), 1u);
}

TEST_F(PetLadderSession, TheRogueRunsTheWholeLadderIntoAPotAndEverySpinsCoinsAddUp) {
    // The seed's run ends in the middle pot, which holds coins by then.
    StageSession& s = Start(6, false, 1200);
    const auto* ladder = s.Engine().FindObjectOfType<Play::Plot1200>();
    const auto* framework = s.Engine().FindObjectOfType<Play::Plot_Common>();
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(framework, nullptr);
    ASSERT_EQ(ladder->maxArrowPos, 4);
    Purse coins{s.Coins()};
    Json custom;
    int rungs = 0, spins = 0;
    std::optional<int> expected; // the coins of the pot the run's walk leads to, before the run's spin
    int pot = -1;
    std::vector<int> startReel;
    for (; spins < 600; ++spins) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        coins.Take(s, *r, "spin " + std::to_string(spins + 1));
        custom = Custom(r->plot);
        ASSERT_TRUE(custom.is_object()) << r->plot;
        if (custom["safeCnt"].get<int>() > 0) {
            // The run went within the spin that brought the start symbol; that spin's pot symbols on the
            // first reel may have added to the pot first.
            startReel = r->window.empty() ? std::vector<int>{} : r->window[0];
            break;
        }
        if (ladder->completeLadder) {
            pot = Play::Plot1200::Walk(ladder->currentRoguePos, ladder->currentLeftSteps, ladder->currentRightSteps, 4)
                      .pot;
            expected = framework->plotData[static_cast<std::size_t>(pot)].currentCoin;
        }
        // Each row gets one rung, on one side, in order.
        const int built = custom["currentArrowPos"].get<int>();
        EXPECT_TRUE(built == rungs || built == rungs + 1) << r->plot;
        EXPECT_EQ(custom["currentLeftSteps"].size() + custom["currentRightSteps"].size(),
                  static_cast<std::size_t>(built));
        rungs = built;
    }
    ASSERT_EQ(custom["safeCnt"], 1) << "no run within " << spins << " spins";
    EXPECT_EQ(rungs, 4) << "the run starts once the ladder is whole";
    ASSERT_TRUE(expected) << "the ladder was never seen whole";
    const int total = custom["totalWinCoins"].get<int>();
    EXPECT_EQ(pot, 1);
    EXPECT_GT(*expected, 0);
    if (std::find(startReel.begin(), startReel.end(), 3 + pot) == startReel.end())
        EXPECT_EQ(total, *expected) << "pot " << pot << "'s coins went to the total win";
    else EXPECT_GE(total, *expected) << "pot " << pot << "'s coins went to the total win";
    // The rogue is back at the top and a fresh ladder is built as play goes on.
    for (int k = 0; k < 6; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        coins.Take(s, *r, "after the game");
        custom = Custom(r->plot);
    }
    EXPECT_FALSE(ladder->completeLadder);
    EXPECT_LT(custom["currentArrowPos"].get<int>(), 4);
    EXPECT_EQ(custom["safeCnt"], 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing

namespace Tarvo::StageScene_v2::testing {
namespace {

// A new player's first pet game is funded by the first cycle's money (plotFervo nTbm, 5000 at its top
// step, times the player's level): three picks of its shares 0.1 to 0.3.
TEST_F(PetLadderSession, TheFifthPetStartsThePetGameAndTheCollectionStartsAgain) {
    StageSession& s = Start(1, false, 1100);
    Purse coins{s.Coins()};
    Json before;
    auto game = SpinToBonus(s, 1500, before, coins);
    ASSERT_TRUE(game) << "no pet game within 1500 spins";
    ASSERT_TRUE(before.is_object());
    EXPECT_EQ(before["collectedPet"].size(), 5u) << before.dump();
    const auto& acts = game->acts;
    EXPECT_NE(std::find(acts.begin(), acts.end(), Lib::kActBigBonusEnd), acts.end()) << "the game's win is settled";
    ASSERT_EQ(game->bonus->levels.size(), 1u);
    const auto& reveals = game->bonus->levels[0].reveals;
    ASSERT_EQ(reveals.size(), 3u);
    std::vector<std::int64_t> picks;
    for (const std::string& shown : reveals) picks.push_back(Amount(shown));
    const std::int64_t level = Lib::GlobalData::Instance()->usr.uInfo.lev;
    std::int64_t sum = 0;
    for (std::int64_t v : picks) {
        EXPECT_EQ(v % (250 * level), 0) << v << ": a share of 5000 x level";
        EXPECT_GE(v, 500 * level);
        EXPECT_LE(v, 1500 * level);
        sum += v;
    }
    EXPECT_EQ(game->bonus->total, sum);
    EXPECT_GE(game->win, sum) << "the game's total is part of its spin's win";
    // The plot starts again: the collection is cleared and the next pet comes.
    const auto* plot = s.Engine().FindObjectOfType<Play::Plot1100>();
    EXPECT_EQ(plot->bonusCount, 0);
    EXPECT_TRUE(plot->collectedPet.empty());
    Json custom;
    for (int k = 0; k < 60; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        coins.Take(s, *r, "after the game");
        custom = Custom(r->plot);
    }
    EXPECT_TRUE(custom["collectedPet"].empty() || custom["collectedPet"].size() == 1u) << custom.dump();
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
}

// A new player's first cycle needs three safes (plotFervo); the safe game pays two picks of the
// total the runs won, and that total is lowered by what the game paid.
TEST_F(PetLadderSession, TheLastSafeOfTheCycleOpensTheSafeGameOnThePotsWon) {
    StageSession& s = Start(1, false, 1200);
    const auto* ladder = s.Engine().FindObjectOfType<Play::Plot1200>();
    ASSERT_EQ(ladder->maxSafeCnt, 3);
    Purse coins{s.Coins()};
    Json before;
    auto game = SpinToBonus(s, 1500, before, coins);
    ASSERT_TRUE(game) << "no safe game within 1500 spins";
    EXPECT_EQ(before["safeCnt"], 2) << "the game comes with the third safe";
    ASSERT_EQ(game->bonus->levels.size(), 1u);
    const auto& reveals = game->bonus->levels[0].reveals;
    ASSERT_EQ(reveals.size(), 2u);
    std::int64_t sum = 0;
    for (const std::string& shown : reveals) sum += Amount(shown);
    EXPECT_EQ(game->bonus->total, sum);
    EXPECT_GT(sum, 0);
    // Back to a fresh ladder, the safes cleared and the total lowered by the game's gain.
    Json custom;
    for (int k = 0; k < 8; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        coins.Take(s, *r, "after the game");
        custom = Custom(r->plot);
    }
    EXPECT_EQ(custom["safeCnt"], 0) << custom.dump();
    // The game's money was the runs' total (the last run's pot on top of the one before): it kept what
    // the two best shares (0.8) leave at least, and nothing was paid twice.
    const std::int64_t left = custom["totalWinCoins"].get<std::int64_t>();
    const std::int64_t money = left + sum;
    EXPECT_GE(money, before["totalWinCoins"].get<std::int64_t>());
    EXPECT_LE(sum * 10, money * 8 + 10) << "two picks pay at most 0.8 of the money";
    EXPECT_FALSE(ladder->completeLadder);
}

// The reports the stage's parts send on this thread.
struct Reports : Lib::IErrorChannel {
    std::vector<std::string> sent;
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { sent.push_back(text); }
    void ActionStart(Lib::EnumActionState, float) override {}
    void ActionExtend(Lib::EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(Lib::EnumActionState) override {}
    void AbortAll() override {}
};

TEST_F(PetLadderSession, TheInAppServerSettlesEverySafeGameWithinTheMoneyItGranted) {
    auto reports = std::make_shared<Reports>();
    Lib::ThreadErrorChannelScope scope(reports);
    StageSession& s = Start(4, false, 1200);
    const auto* ladder = s.Engine().FindObjectOfType<Play::Plot1200>();
    ASSERT_NE(ladder, nullptr);
    Purse coins{s.Coins()};
    // The first game closes the new player's first cycle; the second is paid out of the room's pool.
    for (int game = 0; game < 2; ++game) {
        Json before;
        auto played = SpinToBonus(s, 2000, before, coins);
        ASSERT_TRUE(played) << "no safe game " << game + 1 << " within 2000 spins";
        ASSERT_GT(played->bonus->total, 0);
        const std::vector<int> acts = played->acts;
        EXPECT_NE(std::find(acts.begin(), acts.end(), Lib::kActBigBonusSelect), acts.end())
            << "the game's money is asked for before it starts";
        EXPECT_NE(std::find(acts.begin(), acts.end(), Lib::kActBigBonusEnd), acts.end());
        // The reset after the game took its gain off the runs' total and shows that gain.
        ASSERT_TRUE(ladder->totalWin);
        EXPECT_EQ(Amount(ladder->totalWin->text()), played->bonus->total) << "game " << game + 1;
    }
    for (const std::string& r : reports->sent) {
        EXPECT_EQ(r.find("bonus receive fail"), std::string::npos) << r;
        EXPECT_EQ(r.find("bonus select fail"), std::string::npos) << r;
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
