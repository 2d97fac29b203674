// The burger shop sample stage played through a whole session: paying lines of the guest fruits bring
// guests to the counter, paying lines of the ingredient fruits stack their burgers, every burger pays its
// guest's reward, and the level's count of burgers starts the shop's pick bonus, which the session plays.
// Every spin's coins are checked against its stake, its win and whatever of the rewards reaches them.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage300/Plot300.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

constexpr int kShop = 300;

class BurgerShopSession : public SessionFixture, public ::testing::WithParamInterface<std::int32_t> {
protected:
    Play::Plot300* Shop() { return session_->Engine().FindObjectOfType<Play::Plot300>(); }
    Play::Plot_Common* Plot() { return session_->Engine().FindObjectOfType<Play::Plot_Common>(); }
};

TEST_P(BurgerShopSession, GuestsGetTheirBurgersEachAsksItsRewardAndTheLastBurgerStartsTheBonus) {
    StageSession& s = Start(GetParam(), false, kShop);
    Play::Plot300* shop = Shop();
    Play::Plot_Common* plot = Plot();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(plot, nullptr);
    // A new player's first counter is the N-step run's: two burgers.
    EXPECT_EQ(shop->currentGuestMax, 2);
    EXPECT_EQ(plot->plotData[0].collectMax, 2);
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel);
    std::int64_t coins = s.Coins();
    std::int64_t rewarded = 0; // coins beyond the spins' own, from the rewards the server credited
    int rewardActs = 0, selects = 0, bigSelects = 0;
    std::optional<SpinReport> bonus;
    int spins = 0;
    for (; spins < 800 && !bonus; ++spins) {
        const std::vector<int> before = shop->currentGuest;
        const std::vector<int> stackedBefore = shop->currentRecipePosition;
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        ASSERT_FALSE(r->plot.empty()) << "a plot stage reports its plot after every spin";
        const auto count = [&r](int act) { return static_cast<int>(std::count(r->acts.begin(), r->acts.end(), act)); };
        rewardActs += count(Lib::kActPlotCoin);
        selects += count(Lib::kActBonusSelect);
        bigSelects += count(Lib::kActBigBonusSelect);
        if (!r->bonus)
            for (std::size_t slot = 0; slot < 2; ++slot) {
                // A waiting guest keeps its place and its stacked layers until its burger is done.
                if (before[slot] < 0 || shop->currentGuest[slot] < 0) continue;
                EXPECT_EQ(shop->currentGuest[slot], before[slot]) << "spin " << spins + 1;
                EXPECT_GE(shop->currentRecipePosition[slot], stackedBefore[slot]) << "spin " << spins + 1;
            }
        // Each reward the server credits reaches the player's coins with it, in the spin whose scenes
        // asked for it: a guest's reward (1 or 2) times the level factor, and nothing in any other spin.
        const std::int64_t extra = r->coins - (coins - r->stake + r->win);
        const int asked = count(Lib::kActPlotCoin);
        EXPECT_GE(extra, asked * factor) << "spin " << spins + 1;
        EXPECT_LE(extra, 2 * asked * factor) << "spin " << spins + 1;
        rewarded += extra;
        coins = r->coins;
        if (r->bonus) bonus = std::move(*r);
    }
    ASSERT_TRUE(bonus) << "no bonus within " << spins << " spins";
    // The bonus's end cleared the counter: no guest waits, no burger is counted.
    EXPECT_EQ(shop->currentGuest, (std::vector<int>{-1, -1}));
    EXPECT_EQ(plot->plotData[0].gaugeCurrent, 0);
    // The counter's two burgers: a reward asked for each, a guest's reward (1 or 2) times the level
    // factor.
    EXPECT_EQ(rewardActs, 2);
    EXPECT_GE(rewarded, 2 * factor);
    EXPECT_LE(rewarded, 4 * factor);
    // The last burger asked for the money of the multiplier's step (not the big bonus's), the game paid
    // its picks.
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(bigSelects, 0);
    const auto& acts = bonus->acts;
    EXPECT_NE(std::find(acts.begin(), acts.end(), Lib::kActBonusCoin), acts.end());
    ASSERT_EQ(bonus->bonus->levels.size(), 1u);
    // A game without a win takes its two picks and leaves the gauge at its first place; a win ends it a
    // place up the gauge (the player's later taps on the shown board change nothing).
    const std::size_t reveals = bonus->bonus->levels[0].reveals.size();
    const int place = s.Hub()->bonusGameLevel;
    EXPECT_TRUE(place == 0 || place == 1) << place;
    if (place == 0) EXPECT_EQ(reveals, 2u);
    else EXPECT_GE(reveals, 1u);
    EXPECT_GT(bonus->bonus->total, 0);
    // The multiplier came out of the bag of one, two and one.
    int left = 0;
    for (int n : shop->selMultipleCnt) left += n;
    EXPECT_EQ(left, 3);

    // After the bonus the counter is cleared; the run's next counter asks the burgers of the level the
    // pick game left (two at the first, three above).
    for (int k = 0; k < 10; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
    }
    EXPECT_EQ(plot->plotData[0].gaugeCurrent, 0);
    EXPECT_EQ(shop->currentGuestMax, s.Hub()->bonusGameLevel == 0 ? 2 : 3);
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BurgerShopSession, ::testing::Values(2, 3, 4, 5));

// A player who leaves with a guest half-served finds that guest at the counter on coming back: its kind
// in its slot, the layers stacked so far on its stand with their check marks, and the burger goes on
// from its next ingredient.
TEST_F(BurgerShopSession, AHalfServedGuestIsBackWithItsLayersWhenThePlayerReturns) {
    StageSession& s = Start(2, false, kShop);
    Play::Plot300* shop = Shop();
    ASSERT_NE(shop, nullptr);
    // A guest that has waited a while half-served: the stage's stored record (which a returning player
    // loads) has caught up with it.
    int slot = -1, still = 0;
    std::vector<int> lastGuests, lastStacked;
    for (int k = 0; k < 600 && still < 8; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        slot = -1;
        for (int i = 0; i < 2; ++i) {
            const auto u = static_cast<std::size_t>(i);
            const int pos = shop->currentRecipePosition[u];
            if (shop->currentGuest[u] >= 0 && pos >= 1 && pos < shop->currentRecipe[u].Length()) slot = i;
        }
        const bool same = shop->currentGuest == lastGuests && shop->currentRecipePosition == lastStacked;
        still = slot >= 0 && same ? still + 1 : 0;
        lastGuests = shop->currentGuest;
        lastStacked = shop->currentRecipePosition;
    }
    ASSERT_EQ(still, 8) << "no guest waited half-served";
    const auto u = static_cast<std::size_t>(slot);
    const std::vector<int> guests = shop->currentGuest;
    const std::vector<int> stacked = shop->currentRecipePosition;
    const int served = Plot()->plotData[0].gaugeCurrent;
    // The player puts the game away (as the app pauses the stage saves at once) and comes back later.
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
    session_.reset();

    StageSession& back = Start(2, true, kShop);
    shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentGuest, guests);
    EXPECT_EQ(shop->currentRecipePosition, stacked);
    EXPECT_EQ(Plot()->plotData[0].gaugeCurrent, served);
    int waiting = 0;
    for (int g : guests) waiting += g >= 0 ? 1 : 0;
    EXPECT_EQ(shop->guestCount, waiting);
    ASSERT_NE(shop->activeGuest[u].get(), nullptr) << "the guest stands at the counter again";
    const int stand = shop->burgerIndex[u];
    ASSERT_GE(stand, 0);
    engine::Transform* layers = shop->burgers[static_cast<std::size_t>(stand)]->transform();
    for (int j = 0; j < layers->childCount(); ++j)
        EXPECT_EQ(layers->GetChild(j)->gameObject()->activeSelf(), j < stacked[u]) << "layer " << j;
    // The check marks of the stacked layers are on (the holder is the bubble's first child).
    engine::Transform* bubble = shop->activeGuest[u]->transform()->GetChild(1);
    engine::Transform* marks = bubble->GetChild(0);
    int on = 0;
    for (int j = 0; j < marks->childCount(); ++j) on += marks->GetChild(j)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(on, stacked[u]);
    // Play goes on: the guest keeps its place until its burger is done, and its layers only grow.
    for (int k = 0; k < 30; ++k) {
        auto r = back.Spin();
        ASSERT_TRUE(r) << r.error();
        if (shop->currentGuest[u] != guests[u]) break;
        EXPECT_GE(shop->currentRecipePosition[u], stacked[u]);
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
