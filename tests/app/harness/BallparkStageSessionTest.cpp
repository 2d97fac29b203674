// The ballpark sample stage played through a whole session: the last reel's plays in the rows of the
// spin's paying lines move the ball game on, a lost or drawn game pays its consolation and a new game
// begins, a home win starts the ball game's pick bonus, which the session plays and counts with the spin
// it came with. Every spin's coins are checked against its stake, its win and any consolation.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage200/Plot200.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

constexpr int kBallpark = 200;

class BallparkSession : public SessionFixture {
protected:
    Play::Plot200* Game() { return session_->Engine().FindObjectOfType<Play::Plot200>(); }
    Play::Plot_Common* Plot() { return session_->Engine().FindObjectOfType<Play::Plot_Common>(); }
    static bool Sent(const SpinReport& r, int act) { return std::count(r.acts.begin(), r.acts.end(), act) > 0; }
};

// The seeds pick how the first games go: the first game's ending, and whether a consolation game comes
// before the first win.
struct BallCase {
    std::int32_t seed;
    const char* firstEnd;  // "win", "lose" or "draw"
    bool consolationFirst; // a lost or drawn game before the first win
};

class BallparkGames : public BallparkSession, public ::testing::WithParamInterface<BallCase> {};

TEST_P(BallparkGames, GamesEndInConsolationsOrAWinAndItsBonusAndEverySpinsCoinsAddUp) {
    const BallCase c = GetParam();
    StageSession& s = Start(c.seed, false, kBallpark);
    Play::Plot200* game = Game();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(Plot(), nullptr);
    // The new player's first games are the N-step run's: its first level starts in inning 2 with the
    // visitors at bat.
    EXPECT_EQ(game->currentInning, 2);
    EXPECT_FALSE(game->homeOffence);
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    std::int64_t coins = s.Coins();
    std::string firstEnd;
    bool consolation = false;
    std::optional<SpinReport> won;
    std::int64_t owed = 0; // consolations whose coins have not come yet
    int spins = 0;
    for (; spins < 1500 && !won; ++spins) {
        const int homeBefore = game->totalHomeScore, visitorsBefore = game->totalVisitorScore;
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        ASSERT_FALSE(r->plot.empty()) << "a plot stage reports its plot after every spin";
        if (Sent(*r, Lib::kActPlotCoin)) {
            // A finished game that was not won: the consolation is the rate x the average bet x the level
            // factor (the player's level or the common base level, the larger), a loss at the lose rate, a
            // tie at the draw rate. Its coins come with the coin scene, as the next spin starts.
            const bool draw = homeBefore == visitorsBefore;
            EXPECT_LE(homeBefore, visitorsBefore) << "spin " << spins + 1;
            EXPECT_EQ(gd->ty, draw ? 202 : 201);
            const int factor = std::max(gd->usr.uInfo.lev, gd->common.baseLevel);
            owed += static_cast<std::int64_t>((draw ? 0.3f : 0.15f) * s.Hub()->AvgTotalBet() *
                                              static_cast<float>(factor));
            if (firstEnd.empty()) firstEnd = draw ? "draw" : "lose";
            consolation = true;
        }
        const std::int64_t extra = r->coins - (coins - r->stake + r->win);
        if (extra != 0 && extra == owed) owed = 0;
        else EXPECT_EQ(extra, 0) << "spin " << spins + 1 << ", owed " << owed;
        coins = r->coins;
        if (r->bonus) won = std::move(*r);
    }
    ASSERT_TRUE(won) << "no home win within " << spins << " spins";
    EXPECT_EQ(owed, 0) << "every consolation paid";
    if (firstEnd.empty()) firstEnd = "win";
    EXPECT_EQ(firstEnd, c.firstEnd);
    EXPECT_EQ(consolation, c.consolationFirst);

    // The win asks for the ball game's money and result draws, the batch is settled as the game starts,
    // and the picks' money is paid out of the game's money.
    const auto& acts = won->acts;
    const auto at = [&](int act) { return std::find(acts.begin(), acts.end(), act) - acts.begin(); };
    const auto none = static_cast<std::ptrdiff_t>(acts.size());
    ASSERT_NE(at(Lib::kActPlotDraw), none);
    EXPECT_EQ(at(Lib::kActBigBonusSelect), none) << "not the top level";
    EXPECT_GT(at(Lib::kActSpinBatch), at(Lib::kActPlotDraw));
    EXPECT_GT(at(Lib::kActBonusCoin), at(Lib::kActSpinBatch));
    ASSERT_EQ(won->bonus->levels.size(), 1u);
    // A game without a win takes its two picks and leaves the gauge at its first place; a win ends it a
    // place up the gauge (the player's later taps on the shown board change nothing).
    const std::size_t reveals = won->bonus->levels[0].reveals.size();
    const int place = s.Hub()->bonusGameLevel;
    EXPECT_TRUE(place == 0 || place == 1) << place;
    if (place == 0) EXPECT_EQ(reveals, 2u);
    else EXPECT_GE(reveals, 1u);
    EXPECT_GT(won->bonus->total, 0);
    EXPECT_GE(won->win, won->bonus->total);

    // After the bonus the game starts afresh and play goes on.
    for (int k = 0; k < 15; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_FALSE(r->bonus);
    }
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
    EXPECT_FALSE(game->isBonus);
    EXPECT_LT(game->currentInning, Play::Plot200::kLastInning + 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BallparkGames,
                         ::testing::Values(BallCase{1, "win", false}, BallCase{2, "lose", true},
                                           BallCase{24, "draw", true}));

} // namespace
} // namespace Tarvo::StageScene_v2::testing
