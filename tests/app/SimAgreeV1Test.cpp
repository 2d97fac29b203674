// The simulator agrees with the presented play of the engine-v1 stages: the stage's scene played whole on
// frames of 1/60 s (its reels, count-up, big-win screen and highlights keeping their own books, only the
// player's taps stood in for) and played headless, on other seeds and many more rounds, return the same
// per paid spin and bring their wins, free spins, jackpots and bonuses as often, within the played
// sample's interval. A stage whose rules or bundle are not in the data folder is skipped.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimDriverV1.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

// How many standard errors of the difference the two means may stand apart.
constexpr double kSigmas = 4.0;

// A sanitizer build plays the same checks on shorter samples, inside its time.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPresentedRounds = 300;
constexpr int kHeadlessRounds = 4000;
#else
constexpr int kPresentedRounds = 1500;
constexpr int kHeadlessRounds = 20000;
#endif

struct RoundFigures {
    testing::Tally ret, hit, freeSpins, jackpots, bonuses;
};

// Plays `rounds` paid spins with what they bring; each figure per round.
void Play(SimDriverV1& driver, int rounds, RoundFigures& f) {
    for (int i = 0; i < rounds; ++i) {
        std::int64_t stake = 0, win = 0;
        int runs = 0, jackpots = 0, bonuses = 0;
        do {
            auto s = driver.Spin();
            ASSERT_TRUE(s) << "round " << i << ": " << s.error();
            stake += s->stake;
            win += s->win;
            runs += s->fsStarted > 0 ? 1 : 0;
            jackpots += s->jackpots;
            bonuses += s->bonus ? 1 : 0;
        } while (driver.NextStartsItself());
        ASSERT_GT(stake, 0) << "round " << i;
        f.ret.Add(static_cast<double>(win) / static_cast<double>(stake));
        f.hit.Add(win > 0 ? 1 : 0);
        f.freeSpins.Add(runs);
        f.jackpots.Add(jackpots);
        f.bonuses.Add(bonuses);
    }
}

class SimAgreeV1 : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        const std::filesystem::path data(TARVO_DEFAULT_DATA_DIR);
        const int stage = GetParam();
        if (!std::filesystem::exists(data / "stage_v1" / std::to_string(stage) / "info.json") ||
            !std::filesystem::exists(data / "bundles" / ("stage_" + std::to_string(stage) + ".zip")))
            GTEST_SKIP() << "stage " << stage << " is not in the data folder";
        PrepareSim((scratch_.path / "sim").string());
    }
    static SimOptions Options(int stage, std::int32_t seed) {
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.stage = stage;
        o.seed = seed;
        return o;
    }
    testsupport::ScratchDir scratch_{"tarvo-simagree-v1"};
};

TEST_P(SimAgreeV1, HeadlessPlayAgreesWithPresentedPlay) {
    const int stage = GetParam();
    RoundFigures played, simulated;
    {
        // Each player keeps its records in a store of its own, as each worker of a run does.
        platform::Preferences prefs(":memory:");
        const platform::Preferences::ThreadScope ownStore(prefs);
        SimDriverV1 presented(Options(stage, 21), {}, V1Play::Presented);
        auto entered = presented.Enter();
        ASSERT_TRUE(entered) << entered.error();
        Play(presented, kPresentedRounds, played);
        // The presentation played: a second of the reels' and the count-up's time and more a paid spin.
        EXPECT_GT(presented.Frames(), 60 * kPresentedRounds);
        EXPECT_EQ(presented.Errors(), 0) << (presented.FirstErrors().empty() ? "" : presented.FirstErrors()[0]);
    }
    for (const std::int32_t seed : {5, 6, 7}) {
        platform::Preferences prefs(":memory:");
        const platform::Preferences::ThreadScope ownStore(prefs);
        SimDriverV1 headless(Options(stage, seed));
        auto entered = headless.Enter();
        ASSERT_TRUE(entered) << entered.error();
        Play(headless, kHeadlessRounds, simulated);
        EXPECT_EQ(headless.Errors(), 0) << (headless.FirstErrors().empty() ? "" : headless.FirstErrors()[0]);
    }
    testing::ExpectAgrees("return per paid spin", played.ret, simulated.ret, kSigmas);
    testing::ExpectAgrees("rounds with a win", played.hit, simulated.hit, kSigmas);
    testing::ExpectAgrees("free-spin runs per paid spin", played.freeSpins, simulated.freeSpins, kSigmas);
    testing::ExpectAgrees("jackpots per paid spin", played.jackpots, simulated.jackpots, kSigmas);
    testing::ExpectAgrees("bonuses per paid spin", played.bonuses, simulated.bonuses, kSigmas);
}

INSTANTIATE_TEST_SUITE_P(Stages, SimAgreeV1, ::testing::Values(400, 500));

} // namespace
} // namespace Tarvo::Sim
