// Stage 1800 played through whole sessions: nobles come onto the strip, a full quiver pays them and the
// trees' fruit into the treasure meter, the targets' archery game is shot by taps and paid by its total,
// and the fourth tree opens the chest game on the meter. Every spin's coins are checked against its
// stake and win; a session left in the middle of the archery comes back to it.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/ui/Button.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kStage = 1800;

Json CustomOf(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

bool Sent(const SpinReport& r, int act) { return std::find(r.acts.begin(), r.acts.end(), act) != r.acts.end(); }

std::int64_t Digits(const std::string& shown) {
    std::string d;
    for (char c : shown)
        if (c >= '0' && c <= '9') d += c;
    return d.empty() ? -1 : std::stoll(d);
}

class NobleGladeSession : public SessionFixture {
protected:
    // One spin whose coins must be the coins before, less its stake, plus its win.
    SpinReport Next(StageSession& s, std::int64_t& coins, int n, int maxFrames = 60 * 60) {
        auto r = s.Spin(maxFrames);
        EXPECT_TRUE(r) << "spin " << n << ": " << r.error();
        if (!r) return {};
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << n;
        coins = r->coins;
        return *r;
    }
    static Play::Plot1800* Plot(StageSession& s) { return s.Engine().FindObjectOfType<Play::Plot1800>(); }
};

TEST_F(NobleGladeSession, AFullQuiverPaysTheNoblesIntoTheMeterAndLightsATree) {
    StageSession& s = Start(3, false, kStage);
    Play::Plot1800* plot = Plot(s);
    ASSERT_NE(plot, nullptr);
    const auto* gen = dynamic_cast<const Play::Gen_Std*>(s.Hub()->gen.get());
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(static_cast<bool>(gen->ForceCheck)) << "the start-up hooked the forced noble into the generator";
    const auto* common = s.Engine().FindObjectOfType<Play::Plot_Common>();
    // Frame by frame: the nobles' coins at the player's level, until the frame the tree lights.
    std::int64_t owed = 0, added = -1, meterBefore = 0;
    int paid = 0, kindsSeen = 0;
    const int hook = s.Engine().AddFrameHook(engine::FramePhase::LateUpdate, [&](float, float) {
        if (added >= 0) return;
        if (common->bonusLevel == 1) {
            added = plot->coinAdd;
            return;
        }
        const std::int64_t lev = Lib::GlobalData::Instance()->usr.uInfo.lev;
        owed = 0;
        paid = static_cast<int>(plot->nobles.size());
        for (const Play::Plot1800::Noble* n : plot->nobles) {
            owed += n->coin * lev;
            kindsSeen |= 1 << n->id;
        }
        meterBefore = plot->sbm;
    });
    std::int64_t coins = s.Coins();
    int n = 1;
    for (; n <= 400 && added < 0; ++n) (void)Next(s, coins, n);
    s.Engine().RemoveFrameHook(hook);
    ASSERT_GE(added, 0) << "no completion within 400 spins";
    EXPECT_GT(paid, 0);
    EXPECT_NE(kindsSeen & 7, 0) << "symbol nobles came";
    // The added coins are every noble's coins and the fruit, and all of them reach the meter.
    EXPECT_GE(added, owed);
    EXPECT_TRUE(plot->nobles.empty()) << "every noble was paid out";
    for (int k = 0; k < 3; ++k) (void)Next(s, coins, n + k);
    EXPECT_GE(plot->sbm, meterBefore + added);
    EXPECT_EQ(common->bonusLevel, 1) << "the first tree is lit";
    EXPECT_FALSE(HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_PlotStop)) << "the strip walks again";
}

TEST_F(NobleGladeSession, TheArcheryIsShotByTapsScoredByItsRingsAndPaidByItsTotal) {
    StageSession& s = Start(1, false, kStage);
    Play::Plot1800* plot = Plot(s);
    ASSERT_NE(plot, nullptr);
    std::int64_t coins = s.Coins();
    Json before;
    for (int n = 1; n <= 300; ++n) {
        SpinReport r = Next(s, coins, n);
        if (r.plot.empty()) return;
        if (!r.bonus || !Sent(r, Lib::kActFreeSpinTotal)) {
            before = CustomOf(r.plot);
            continue;
        }
        // Five arrows, each a miss or its ring's factor times the base of the level and the pool.
        ASSERT_EQ(r.bonus->levels.size(), 1u);
        const auto& shots = r.bonus->levels[0].reveals;
        ASSERT_EQ(shots.size(), 5u);
        const std::int64_t lev = Lib::GlobalData::Instance()->usr.uInfo.lev;
        const std::int64_t base = lev * 10; // the pool's floor of 100 at room class 0, a tenth each
        const std::vector<float> factors = before.is_object() ? before["point"].get<std::vector<float>>()
                                                              : std::vector<float>{2, 4, 6, 8, 10};
        std::int64_t sum = 0;
        for (const std::string& shot : shots) {
            const std::int64_t v = Digits(shot);
            bool fits = v == 0;
            for (float f : factors)
                if (v == static_cast<std::int64_t>(f * static_cast<float>(base))) fits = true;
            EXPECT_TRUE(fits) << shot << " is no ring of " << before.dump();
            sum += v;
        }
        EXPECT_EQ(r.bonus->total, sum);
        EXPECT_EQ(s.Hub()->fsTotalMoney, sum) << "act 11100 paid the game's total";
        // The open spin batch was settled before the game, the total after it.
        const auto batch = std::find(r.acts.begin(), r.acts.end(), Lib::kActSpinBatch);
        const auto paid = std::find(r.acts.begin(), r.acts.end(), Lib::kActFreeSpinTotal);
        EXPECT_LT(batch - r.acts.begin(), paid - r.acts.begin());
        EXPECT_GE(r.win, sum);
        // The factors moved by their share: down after a game above the mega win, up otherwise.
        const float mega = static_cast<float>(s.Hub()->betMoney) *
                           static_cast<float>(Lib::GlobalData::Instance()->bigWin.rate[1]);
        const float step = static_cast<float>(sum) > mega ? -0.10f : 0.05f;
        const std::vector<float> tuned{2, 4, 6, 8, 10};
        const Json after = CustomOf(r.plot);
        for (std::size_t i = 0; i < tuned.size(); ++i)
            EXPECT_NEAR(after["point"][i].get<float>(), factors[i] + step * tuned[i], 1e-4) << i;
        // Play goes on, and the nobles walk again once the payout was counted up.
        for (int k = 1; k <= 3; ++k) (void)Next(s, coins, n + k);
        EXPECT_FALSE(plot->isArrowBonus);
        EXPECT_TRUE(plot->nobleMove);
        return;
    }
    FAIL() << "no archery within 300 spins";
}

TEST_F(NobleGladeSession, TheFourthTreeOpensTheChestGameOnTheMeter) {
    StageSession& s = Start(2, false, kStage);
    Play::Plot1800* plot = Plot(s);
    ASSERT_NE(plot, nullptr);
    // The meter as the chest game starts (the fourth tree's own coins are in it by then).
    std::int64_t meter = -1;
    const auto heard = Lib::EventBag::AddListening(Lib::EnumEvent::Ev_StartBonus, [&] { meter = plot->sbm; });
    struct Unhear {
        Lib::EventBag::ListenerId id;
        ~Unhear() { Lib::EventBag::RemoveListening(Lib::EnumEvent::Ev_StartBonus, id); }
    } unhear{heard};
    std::int64_t coins = s.Coins();
    for (int n = 1; n <= 600; ++n) {
        SpinReport r = Next(s, coins, n);
        if (r.plot.empty()) return;
        if (!r.bonus || !Sent(r, Lib::kActBigBonusEnd)) continue;
        ASSERT_EQ(r.bonus->levels.size(), 1u);
        const auto& picks = r.bonus->levels[0].reveals;
        ASSERT_EQ(picks.size(), 3u);
        // The game's money is the meter: each pick one of its shares 0.1 to 0.3.
        const std::int64_t money = meter;
        ASSERT_GT(money, 0);
        std::int64_t sum = 0;
        for (const std::string& shown : picks) {
            const std::int64_t v = Digits(shown);
            EXPECT_GE(v * 10, money - 10) << shown << " of " << money;
            EXPECT_LE(v * 10, money * 3 + 10) << shown << " of " << money;
            sum += v;
        }
        EXPECT_EQ(r.bonus->total, sum);
        EXPECT_GE(r.win, sum);
        // The payout came off the meter (the last tree's treasures still flying as the game began reach it
        // after, for the next round), and the plot starts again from the first tree.
        EXPECT_GE(plot->sbm, money - sum);
        EXPECT_LT(plot->sbm, money);
        EXPECT_EQ(s.Engine().FindObjectOfType<Play::Plot_Common>()->bonusLevel, 0);
        EXPECT_EQ(s.Hub()->nStep, -1) << "the chest ends the first cycle";
        for (int k = 1; k <= 10; ++k) (void)Next(s, coins, n + k);
        EXPECT_FALSE(HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
        return;
    }
    FAIL() << "no chest game within 600 spins";
}

// The archery's record goes with the saved stage: a player who leaves in the middle of the game and whose
// process is killed comes back to it with the arrows shot so far, and the rest are shot and paid once.
TEST_F(NobleGladeSession, AnArcheryLeftMidwayComesBackWithItsArrowsAndIsPaidOnce) {
    // A first run finds the spin that brings the archery.
    int archery = 0;
    {
        StageSession& s = Start(1, false, kStage);
        std::int64_t coins = s.Coins();
        for (int n = 1; n <= 300 && archery == 0; ++n)
            if (SpinReport r = Next(s, coins, n); r.bonus && Sent(r, Lib::kActFreeSpinTotal)) archery = n;
        ASSERT_GT(archery, 0) << "no archery within 300 spins";
    }
    session_.reset();
    std::filesystem::remove_all(home_);

    // The same player again, to the spin before; that spin is tapped and its first two arrows shot by hand.
    StageSession& s = Start(1, false, kStage);
    Play::Plot1800* plot = Plot(s);
    ASSERT_NE(plot, nullptr);
    std::int64_t coins = s.Coins();
    for (int n = 1; n < archery; ++n) (void)Next(s, coins, n);
    ASSERT_TRUE(
        s.Engine().RunUntil([&] { return !HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_Spin); }, 600));
    s.Engine().input().TapObject("SpinBar/Spin");
    int tapped = -1;
    const bool shotTwo = s.Engine().RunUntil(
        [&] {
            const engine::Button* b = plot->shoot.get();
            if (plot->isArrowBonus && b && b->interactable() && tapped != plot->bonusState.lv) {
                tapped = plot->bonusState.lv;
                s.Engine().input().TapObject(b->gameObject()->Path());
            }
            return plot->bonusState.lv == 2;
        },
        60 * 120);
    ASSERT_TRUE(shotTwo) << "the game did not take two shots";
    const int co = plot->bonusState.co;
    const std::int64_t keptCoins = s.Coins();
    // The strip as the player left it: its nobles (kind and coins, in order) and the meter.
    std::vector<std::pair<int, int>> strip;
    for (const Play::Plot1800::Noble* n : plot->nobles) strip.emplace_back(n->id, n->coin);
    const int meter = plot->sbm;
    ASSERT_FALSE(strip.empty()) << "nobles walk while the archery is up";
    // The player leaves: the game saves as it goes to the background, then the process is killed.
    s.Engine().SetPaused(true);
    session_.reset();

    StageSession& again = Start(1, true, kStage);
    plot = Plot(again);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(again.Coins(), keptCoins);
    EXPECT_TRUE(plot->isArrowBonus);
    EXPECT_EQ(plot->bonusState.lv, 2) << "the two arrows stay shot";
    EXPECT_EQ(plot->bonusState.co, co);
    std::vector<std::pair<int, int>> back;
    for (const Play::Plot1800::Noble* n : plot->nobles) back.emplace_back(n->id, n->coin);
    EXPECT_EQ(back, strip) << "the nobles came back as they stood";
    EXPECT_EQ(plot->sbm, meter);
    coins = again.Coins();
    SpinReport r = Next(again, coins, archery);

    ASSERT_TRUE(r.bonus) << "the restored game was played before the spin";
    ASSERT_EQ(r.bonus->levels.size(), 1u);
    EXPECT_EQ(r.bonus->levels[0].reveals.size(), 3u) << "three arrows were left";
    std::int64_t rest = 0;
    for (const std::string& v : r.bonus->levels[0].reveals) rest += Digits(v);
    EXPECT_EQ(r.bonus->total, co + rest);
    EXPECT_EQ(again.Hub()->fsTotalMoney, co + rest) << "the whole game was paid once";
    EXPECT_EQ(again.ActCounts().count(Lib::kActFreeSpinTotal) ? again.ActCounts().at(Lib::kActFreeSpinTotal) : 0, 1);
    (void)Next(again, coins, archery + 1);
    EXPECT_FALSE(plot->isArrowBonus);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
