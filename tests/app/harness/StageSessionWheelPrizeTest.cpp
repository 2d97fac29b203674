// The multi-bonus sample stage's wheel prizes that hand the reels back or open a game of their own,
// played through a whole session: the wheel's free spins start by themselves, play their spins, end
// with the bonus's result and are paid once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/events/ActId.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;

class StageSessionWheelPrize : public testing::SessionFixture {
protected:
    // Stage 1000 whose every multi bonus is one wheel spin of the given kind.
    StageSession& StartWheel(std::int32_t seed, int kind) {
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.seed = seed;
        o.stage = 1000;
        o.clockUtcMs = kDay;
        session_ = std::make_unique<StageSession>(o);
        auto entered = session_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        auto* mb = engine::Engine::Get().FindObjectOfType<Bonus::MultiBonusController>(true);
        EXPECT_NE(mb, nullptr);
        if (mb) {
            mb->wheelResultSrc.assign(5, 0);
            mb->wheelResultSrc[static_cast<std::size_t>(kind)] = 1;
            mb->wheelResults = {kind};
            mb->rtResultSrc = {1};
            mb->rtResults.clear();
            // Without the first cycle's scripted steps, so the spins fall as these seeds were chosen for.
            mb->stepWResult.clear();
            mb->stepForceFs.clear();
            StageSceneData* hub = session_->Hub();
            hub->subStep = 0;
            if (!hub->forceFs.empty()) hub->maxSerialNoFS = hub->forceFs[0];
        }
        return *session_;
    }
    static bool Has(const std::optional<BonusPlay>& b, const std::string& step) {
        return b && std::find(b->steps.begin(), b->steps.end(), step) != b->steps.end();
    }
    // What the spin's lines say it paid besides its own win.
    static std::int64_t Paid(const SpinReport& r) {
        std::int64_t n = 0;
        for (const CoinsPaid& p : r.paid) n += p.coins;
        return n;
    }
};

TEST_F(StageSessionWheelPrize, TheWheelsFreeSpinsStartPlayEndAndArePaidOnce) {
    StageSession& s = StartWheel(5, 4);
    std::optional<SpinReport> opening;
    std::int64_t coins = s.Coins();
    for (int k = 0; k < 400 && !opening; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Normal && Has(r->bonus, "free spins")) opening = *r;
        else coins = r->coins;
    }
    ASSERT_TRUE(opening) << "no multi bonus";
    // The wheel's spins come by themselves, cost nothing and pay as they are won.
    coins = opening->coins;
    std::int64_t runWins = 0, runTotal = -1;
    int played = 0, settled = 0;
    std::optional<SpinReport> last;
    for (int k = 0; k < 40 && !last; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "wheel free spin " << k + 1 << ": " << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << "wheel free spin " << k + 1;
        EXPECT_FALSE(r->tapped);
        EXPECT_EQ(r->stake, 0);
        ++played;
        settled += static_cast<int>(std::count(r->acts.begin(), r->acts.end(), Lib::kActFreeSpinTotal));
        if (r->fsEnd) runTotal = r->fsEnd->total;
        if (Has(r->bonus, "result")) last = *r;
        else EXPECT_EQ(r->coins, coins + r->win) << "wheel free spin " << k + 1;
        runWins += r->coins - coins;
        coins = r->coins;
    }
    ASSERT_TRUE(last) << "the wheel's free spins did not hand back to the bonus's result";
    EXPECT_EQ(played, 8);
    EXPECT_EQ(settled, 1);
    // The run's own total is what the coins grew by: the bonus's total count-up credits nothing again.
    EXPECT_EQ(runTotal, runWins);
    EXPECT_EQ(last->bonus->total, runWins);
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_GT(next->stake, 0);
    EXPECT_EQ(next->coins, last->coins - next->stake + next->win);
}

// Seed 26 brings a multi bonus on a free spin with nine spins left: the wheel's eight free spins join the
// run, which goes on with seventeen.
TEST_F(StageSessionWheelPrize, TheWheelsFreeSpinsWonInARunJoinIt) {
    StageSession& s = StartWheel(26, 4);
    std::optional<SpinReport> bonusSpin;
    for (int k = 0; k < 120 && !bonusSpin; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Free && r->bonus) bonusSpin = *r;
    }
    ASSERT_TRUE(bonusSpin) << "no multi bonus in free spins";
    ASSERT_TRUE(Has(bonusSpin->bonus, "free spins"));
    EXPECT_EQ(bonusSpin->bonus->steps.back(), "result");
    EXPECT_EQ(bonusSpin->bonus->total, 0) << "the spins are the run's to pay";
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    ASSERT_EQ(next->kind, Kind::Free);
    EXPECT_EQ(next->fsLeft, bonusSpin->fsLeft - 1 + 8);
    EXPECT_EQ(next->fsMax, bonusSpin->fsMax + 8);
    EXPECT_EQ(next->stake, 0);
}

TEST_F(StageSessionWheelPrize, TheWheelsJackpotGamePlaysAndSettlesOnce) {
    StageSession& s = StartWheel(5, 2);
    std::optional<SpinReport> bonus;
    std::int64_t coins = s.Coins();
    for (int k = 0; k < 400 && !bonus; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->bonus && !r->bonus->steps.empty()) bonus = *r;
        else coins = r->coins;
    }
    ASSERT_TRUE(bonus) << "no multi bonus";
    const BonusPlay& b = *bonus->bonus;
    EXPECT_TRUE(Has(bonus->bonus, "jackpot"));
    ASSERT_FALSE(b.steps.empty());
    EXPECT_EQ(b.steps.back(), "result");
    ASSERT_FALSE(b.levels.empty()) << "the jackpot game was not picked";
    EXPECT_GT(b.total, 0);
    EXPECT_EQ(b.total, b.levels.front().result) << "the jackpot game's win is the bonus's total";
    // The stake goes, the spin's line win and the jackpot game's win come, each once.
    EXPECT_EQ(Paid(*bonus), b.total) << "the jackpot game's win is paid as the bonus's prize";
    EXPECT_EQ(bonus->coins, coins - bonus->stake + bonus->win + Paid(*bonus));
    // The win is a rung of the ladder: a share of the room class's bonus money ("bigSelPer"), asked
    // for as the prize opened.
    const StageSceneData* hub = s.Hub();
    ASSERT_TRUE(hub && hub->userStage);
    const Lib::UserStageClass* rc = hub->userStage->RoomClass(hub->stageClassLevel);
    ASSERT_TRUE(rc && rc->sExt);
    const float bm = static_cast<float>(rc->sExt->bm);
    EXPECT_GT(bm, 0.0f);
    // The stage has a pay rate for every game the wheel starts (the jackpot's is the fifth).
    ASSERT_GE(hub->payRate.size(), 5u);
    EXPECT_FLOAT_EQ(hub->currentPayRate, hub->payRate[4]);
    std::vector<std::int64_t> rungs;
    for (const float share : {0.02f, 0.04f, 0.06f, 0.08f, 0.35f})
        rungs.push_back(Lib::UtilNumber::CutNumberHead(share * bm, 3));
    EXPECT_NE(std::find(rungs.begin(), rungs.end(), b.total), rungs.end()) << "jackpot game paid " << b.total;
    // Its money was asked for, and its win credited once as it ended, with the bonus's last spin.
    EXPECT_EQ(std::count(bonus->acts.begin(), bonus->acts.end(), Lib::kActBonusSelect), 1);
    EXPECT_EQ(std::count(bonus->acts.begin(), bonus->acts.end(), Lib::kSockActCollectWin), 1);
    EXPECT_EQ(std::count(bonus->acts.begin(), bonus->acts.end(), Lib::kSockActCollectWinFlag), 0);
    EXPECT_EQ(bonus->coins, coins - bonus->stake + bonus->win + Paid(*bonus)) << "the jackpot is credited once";
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_EQ(next->coins, bonus->coins - next->stake + next->win);
}

} // namespace
} // namespace Tarvo::StageScene_v2
