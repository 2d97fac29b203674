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
        // The rewards are the server's to credit (each as the shop asks for it); whatever of them reaches
        // the player's coins comes with a settled batch, in whole rewards.
        const std::int64_t extra = r->coins - (coins - r->stake + r->win);
        if (count(Lib::kActSpinBatch) == 0) EXPECT_EQ(extra, 0) << "spin " << spins + 1;
        EXPECT_GE(extra, 0) << "spin " << spins + 1;
        EXPECT_EQ(extra % factor, 0) << "spin " << spins + 1;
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
    EXPECT_LE(rewarded, 4 * factor);
    // The last burger asked for the money of the multiplier's step (not the big bonus's), the game paid
    // its picks.
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(bigSelects, 0);
    const auto& acts = bonus->acts;
    EXPECT_NE(std::find(acts.begin(), acts.end(), Lib::kActBonusCoin), acts.end());
    ASSERT_EQ(bonus->bonus->levels.size(), 1u);
    EXPECT_EQ(bonus->bonus->levels[0].reveals.size(), 2u);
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

} // namespace
} // namespace Tarvo::StageScene_v2::testing
