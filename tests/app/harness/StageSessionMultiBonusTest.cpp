// The multi-bonus sample stage played through a whole session: a multi bonus that the stage's own free
// spins bring, played to its total, after which the run goes on with the spins it had left.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"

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
        return *session_;
    }
};

// Seed 44 brings free spins on spin 92 and, on the fourth free spin, the bonus symbols of a multi bonus
// with nine free spins left.
TEST_F(StageSessionMultiBonus, ABonusInFreeSpinsEndsAndTheRunGoesOnWithTheSpinsLeft) {
    StageSession& s = StartWheel(44);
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
    // The bonus spin itself pays no line: the coins grow by the bonus's total, once.
    EXPECT_EQ(b.coins, coins + b.bonus->total);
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

} // namespace
} // namespace Tarvo::StageScene_v2
