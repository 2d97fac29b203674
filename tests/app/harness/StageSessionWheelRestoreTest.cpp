// The multi bonus's wheel free spins with the process killed part way: a returning session comes back as
// the stage was last stored (here as the run started: its eight spins and the coins before them), plays
// the run's spins, and the bonus ends with its result; nothing is paid twice.
// Held back: a stage loaded afresh brings its controller up at rest, so the returning session plays the
// run's spins as a run of its own and the bonus never shows its result.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "engine/object/Engine.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Kind = SpinReport::Kind;
using MS = Bonus::MultiBonusController::BonusState;
using SS = Lib::EnumStageSceneState;

class WheelRestore : public SessionFixture {
protected:
    // Stage 1000 whose multi bonus is one wheel spin onto its free spins.
    StageSession& StartFreeSpinWheel(std::int32_t seed) {
        StageSession& s = Start(seed, false, 1000);
        Bonus::MultiBonusController* mb = Controller();
        EXPECT_NE(mb, nullptr);
        if (mb) {
            mb->wheelResultSrc = {0, 0, 0, 0, 1};
            mb->wheelResults = {4};
            mb->rtResultSrc = {1};
            mb->rtResults.clear();
            mb->stepWResult.clear();
        }
        return s;
    }
    static Bonus::MultiBonusController* Controller() {
        return engine::Engine::Get().FindObjectOfType<Bonus::MultiBonusController>(true);
    }
    static bool Has(const std::optional<BonusPlay>& b, const std::string& step) {
        return b && std::find(b->steps.begin(), b->steps.end(), step) != b->steps.end();
    }
};

TEST_F(WheelRestore, ARunKilledPartWayGoesOnWithItsSpinsLeftAndEndsTheBonus) {
    StageSession& s = StartFreeSpinWheel(5);
    std::optional<SpinReport> opening;
    for (int k = 0; k < 400 && !opening; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind == Kind::Normal && Has(r->bonus, "free spins")) opening = *r;
    }
    ASSERT_TRUE(opening) << "no multi bonus";
    // Two of the wheel's eight spins, then the process goes.
    for (int k = 0; k < 2; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "wheel free spin " << k + 1 << ": " << r.error();
        ASSERT_EQ(r->kind, Kind::Free);
    }
    const std::int64_t coins = s.Coins();
    const int left = s.Hub()->fsCnt;
    ASSERT_GT(left, 0);
    session_.reset();
    constexpr int kWheelSpins = 8;

    StageSession& back = Start(5, true, 1000);
    StageSceneData* hub = back.Hub();
    ASSERT_NE(hub, nullptr);
    Bonus::MultiBonusController* mb = Controller();
    ASSERT_NE(mb, nullptr);
    EXPECT_EQ(mb->bonusState, MS::FreeSpin);
    EXPECT_LE(back.Coins(), coins) << "nothing paid again as the stage came back";
    const int restored = hub->fsCnt;
    EXPECT_GE(restored, left) << "no spin of the run is lost";
    EXPECT_LE(restored, kWheelSpins);
    const auto* cycle = dynamic_cast<const Play::Engine_Std*>(hub->engine.get());
    ASSERT_NE(cycle, nullptr);
    EXPECT_TRUE(cycle->bonusRun_) << "the run is the bonus's";
    // The spins left play, each paid once as it is won, and the bonus's result ends it.
    std::int64_t now = back.Coins();
    int played = 0;
    std::optional<SpinReport> last;
    for (int k = 0; k < 20 && !last; ++k) {
        auto r = back.Spin();
        ASSERT_TRUE(r) << "restored free spin " << k + 1 << ": " << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << "restored free spin " << k + 1;
        EXPECT_EQ(r->stake, 0);
        ++played;
        if (Has(r->bonus, "result")) last = *r;
        else EXPECT_EQ(r->coins, now + r->win) << "restored free spin " << k + 1;
        now = r->coins;
    }
    ASSERT_TRUE(last) << "the restored run did not hand back to the bonus's result";
    EXPECT_EQ(played, restored);
    EXPECT_EQ(mb->bonusState, MS::None);
    auto next = back.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_GT(next->stake, 0);
    EXPECT_EQ(next->coins, last->coins - next->stake + next->win);
    EXPECT_FALSE(HasFlag(hub->enumStageState, SS::Es_BonusGame));
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
