// The multi-bonus sample stage played through a whole session: a multi bonus that the stage's own free
// spins bring, played to its total, after which the run goes on with the spins it had left, or, on the
// run's last spin, after the run's result.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/bonus/multi/MultiBonusMath.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

class StageSessionMultiBonus : public testing::SessionFixture {
protected:
    StageSession& StartWheel(std::int32_t seed) {
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = 1000;
        o.clockUtcMs = kDay;
        session_ = std::make_unique<StageSession>(o);
        auto entered = session_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        // The wheel's kinds as the tuning had them before its free-spin prize: these bonuses end within
        // their spin.
        auto* mb = engine::Engine::Get().FindObjectOfType<Bonus::MultiBonusController>(true);
        EXPECT_NE(mb, nullptr);
        if (mb) {
            mb->wheelResultSrc = {5, 2, 0, 3, 0};
            Bonus::FillWheelBag(mb->wheelResults, mb->wheelResultSrc);
            // Without the first cycle's scripted steps, so the spins fall as these seeds were chosen for.
            mb->stepWResult.clear();
            mb->stepForceFs.clear();
            StageSceneData* hub = session_->Hub();
            hub->subStep = 0;
            if (!hub->forceFs.empty()) hub->maxSerialNoFS = hub->forceFs[0];
        }
        return *session_;
    }
};

// Seed 26 brings the bonus symbols of a multi bonus on spin 70, a free spin with nine free spins left.
TEST_F(StageSessionMultiBonus, ABonusInFreeSpinsEndsAndTheRunGoesOnWithTheSpinsLeft) {
    StageSession& s = StartWheel(26);
    std::int64_t coins = s.Coins(), runWins = 0;
    std::optional<SpinReport> bonusSpin;
    for (int k = 0; k < 120 && !bonusSpin; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Free && r->bonus) bonusSpin = *r;
        else coins = r->coins;
        if (r->kind != Kind::Free) runWins = 0;
        else if (!r->bonus) runWins += r->win;
    }
    ASSERT_TRUE(bonusSpin) << "no multi bonus in free spins";
    const SpinReport& b = *bonusSpin;
    ASSERT_GT(b.fsLeft, 1);
    ASSERT_FALSE(b.bonus->steps.empty());
    EXPECT_EQ(b.bonus->steps.front(), "wheel");
    EXPECT_EQ(b.bonus->steps.back(), "result");
    EXPECT_GT(b.bonus->total, 0);
    // The coins grow by the spin's own line win, which the run's total counts, and the bonus's total, once.
    const std::int64_t lineWin = b.coins - coins - b.bonus->total;
    EXPECT_GE(lineWin, 0);
    runWins += lineWin;
    EXPECT_FALSE(b.fsEnd);
    coins = b.coins;

    // The run goes on from the spins it had left, and its result settles only what its spins won.
    int left = b.fsLeft;
    const int max = b.fsMax;
    std::optional<FreeSpinResult> end;
    for (int k = 0; k < 60 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "free spin after the bonus " << k + 1 << ": " << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << "free spin after the bonus " << k + 1;
        EXPECT_EQ(r->stake, 0);
        EXPECT_EQ(r->fsLeft, left - 1);
        if (k == 0) EXPECT_EQ(r->fsMax, max);
        EXPECT_EQ(r->coins, coins + r->win);
        coins = r->coins;
        left = r->fsLeft + r->fsAdded;
        if (!r->bonus) runWins += r->win;
        end = r->fsEnd;
    }
    ASSERT_TRUE(end) << "the run did not end";
    EXPECT_EQ(end->total, runWins) << "the bonus's total stays out of the run's";
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_GT(next->stake, 0);
}

// Seed 108 brings the bonus symbols on the last free spin of a run, spin 924: the bonus follows the run's
// result, and the bar comes back after it.
TEST_F(StageSessionMultiBonus, ABonusOnTheLastFreeSpinFollowsTheRunsResult) {
    StageSession& s = StartWheel(108);
    std::int64_t coins = s.Coins(), runWins = 0;
    std::optional<SpinReport> last;
    for (int k = 0; k < 1500 && !last; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Free && r->fsEnd && r->bonus) {
            last = *r;
            break;
        }
        coins = r->coins;
        if (r->kind != Kind::Free) runWins = 0;
        else if (!r->bonus) runWins += r->win;
    }
    ASSERT_TRUE(last) << "no bonus on a run's last free spin";
    ASSERT_FALSE(last->bonus->steps.empty());
    EXPECT_EQ(last->bonus->steps.back(), "result");
    EXPECT_GT(last->bonus->total, 0);
    // The spin's own line win goes into the run's total; the bonus's total comes on top, once.
    const std::int64_t lineWin = last->fsEnd->total - runWins;
    EXPECT_GE(lineWin, 0);
    EXPECT_EQ(last->coins, coins + lineWin + last->bonus->total);
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_GT(next->stake, 0);
    EXPECT_EQ(next->coins, last->coins - next->stake + next->win);
}

// Seed 74 brings a multi bonus on spin 728, the free spin before a run's last: the run's last spin after the
// bonus ends the run, and the spin after it is a normal spin again.
TEST_F(StageSessionMultiBonus, ABonusOnTheFreeSpinBeforeTheLastLeavesTheRunOneSpin) {
    StageSession& s = StartWheel(74);
    std::optional<SpinReport> bonusSpin;
    for (int k = 0; k < 800 && !bonusSpin; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Free && r->bonus && r->fsLeft == 1 && !r->fsEnd) bonusSpin = *r;
    }
    ASSERT_TRUE(bonusSpin) << "no multi bonus on a run's last spin but one";
    ASSERT_FALSE(bonusSpin->bonus->steps.empty());
    EXPECT_EQ(bonusSpin->bonus->steps.back(), "result");
    auto last = s.Spin();
    ASSERT_TRUE(last) << last.error();
    ASSERT_EQ(last->kind, Kind::Free);
    ASSERT_EQ(last->fsAdded, 0) << "a retrigger on the run's last spin";
    EXPECT_EQ(last->fsLeft, 0);
    EXPECT_EQ(last->fsMax, bonusSpin->fsMax);
    EXPECT_TRUE(last->fsEnd) << "the run's last spin did not end it";
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal) << "free spin " << next->fsMax - next->fsLeft << " of " << next->fsMax;
    EXPECT_GT(next->stake, 0);
}

// The retrigger game's consolation coin is the in-app server's to settle: the device credits it once the
// server has (on the coins the device holds, which may run ahead of the server's copy), and a coin past
// the server's limit (the stage's consolation share of the mean total bet, by the level factor) is
// refused and credited nowhere.
TEST_F(StageSessionMultiBonus, TheRetriggerConsolationCoinIsCreditedOnlyAsTheServerSettlesIt) {
    StageSession& s = StartWheel(1);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.Spin());
    Lib::GlobalData& gd = *Lib::GlobalData::Instance();
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd.networkHandler.get());
    ASSERT_NE(server, nullptr);
    auto* mb = engine::Engine::Get().FindObjectOfType<Bonus::MultiBonusController>(true);
    ASSERT_NE(mb, nullptr);
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
    const float avg = s.Hub()->AvgTotalBet();
    ASSERT_EQ(avg, static_cast<float>(static_cast<int>(avg))) << "a mean bet the server rounds alike";
    const std::int32_t limit = Bonus::MultiConsolation(mb->rtFailCoin, avg, factor);
    ASSERT_GT(limit, 0);
    struct Case {
        const char* what;
        std::int32_t coin;
        std::int64_t ahead; // coins the device holds beyond the server's copy
        bool credited;
    };
    for (const Case& c : {Case{"at the limit", limit, 0, true}, Case{"one past it", limit + 1, 0, false},
                          Case{"below it, the device ahead", limit / 2, 700, true},
                          Case{"past it, the device ahead", limit * 3, 700, false}}) {
        SCOPED_TRACE(c.what);
        gd.usr.uInfo.coin = server->usr.uInfo.coin + c.ahead;
        const std::int64_t device = gd.usr.uInfo.coin, kept = server->usr.uInfo.coin;
        gd.changeCoin = c.coin;
        ASSERT_TRUE(Bonus::SettleRetriggerCoin(gd));
        EXPECT_EQ(gd.usr.uInfo.coin, device + (c.credited ? c.coin : 0));
        EXPECT_EQ(server->usr.uInfo.coin, kept + (c.credited ? c.coin : 0));
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2
