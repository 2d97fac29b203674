// The engine-v1 driver plays a stage's own parts: the spin cycle's queue, the pay rule, the scatter's free
// spins and the spin bar, with the headless presenter keeping the count-up's and the reels' books.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SimStageV1.h"
#include "app/SimDriverV1.h"
#include "app/SimRun.h"
#include "core/events/ActId.h"
#include "engine/base/Log.h"
#include "stage_v1/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

// Runs a small stage through SimDriverV1, both directly and through RunSim, and checks the coin
// books, the acts sent, the repeatability of seeded figures and the refusal of unsupported
// features. SetUp prepares the simulator's directory before a test body builds a driver. The
// direct tests then call Enter, which must succeed before the first Spin, and add up what each
// spin reports. The threaded test instead hands RunSim a factory that builds the same small stage.
class SimDriverV1Test : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim((scratch_.path / "sim").string());
    }
    static SimOptions Options(std::int32_t seed) {
        SimOptions o;
        o.seed = seed;
        o.stage = testing::kSmallStageV1;
        return o;
    }
    static SimRunOptions RunOptions(std::uint64_t seed, int threads) {
        SimRunOptions o;
        o.stage = testing::kSmallStageV1;
        o.spins = 3000;
        o.seed = seed;
        o.threads = threads;
        // The factory passes on the options it is given rather than capturing the outer ones, so
        // the seed and stage each driver gets are those its caller chose.
        o.makeDriver = [](const SimOptions& so) -> std::unique_ptr<SimStageDriver> {
            return std::make_unique<SimDriverV1>(so, testing::MakeSmallStageV1);
        };
        return o;
    }
    testsupport::ScratchDir scratch_{"tarvo-sim-v1"};
};

TEST_F(SimDriverV1Test, SpinsAndTheirRunsAddUpInThePlayersCoins) {
    SimDriverV1 driver(Options(7), testing::MakeSmallStageV1);
    auto entered = driver.Enter();
    ASSERT_TRUE(entered) << entered.error();
    // Read after Enter, so the balance check below covers only what the spins do to the coins.
    const std::int64_t start = driver.Coins();
    std::int64_t stake = 0, win = 0, free = 0, triggers = 0, runLengths = 0, paid = 0;
    for (int i = 0; i < 3000; ++i) {
        // Asked before Spin, because playing the spin moves the stage on and the answer would then
        // concern the next one.
        const bool startsItself = driver.NextStartsItself();
        auto s = driver.Spin();
        ASSERT_TRUE(s) << "spin " << i << ": " << s.error();
        // A spin the stage starts by itself costs nothing; a paid one costs the bet.
        EXPECT_EQ(s->stake == 0, startsItself) << "spin " << i;
        stake += s->stake;
        win += s->win;
        if (s->kind == SimSpin::Kind::Free) ++free;
        if (s->kind == SimSpin::Kind::Normal) ++paid;
        if (s->fsStarted > 0) ++triggers;
        // Retriggers lengthen a run: one that starts with 10 spins and gains 5 counts 15 here.
        runLengths += s->fsStarted + s->fsAdded;
    }
    // Bought coins are neither stake nor win, so they enter separately: 1000 at the start, 300
    // staked, 120 won and 500 bought must leave 1320.
    EXPECT_EQ(driver.Coins(), start - stake + win + driver.CoinsBought());
    EXPECT_GT(win, 0);
    ASSERT_GT(triggers, 0);
    // Every run plays its granted spins, the last one perhaps still under way.
    EXPECT_LE(free, runLengths);
    // The loop may stop inside a run, so up to 30 granted spins may be unplayed: with 200 granted,
    // 170 to 200 free spins pass.
    EXPECT_GE(free, runLengths - 30);
    // Fails if a spin reports a kind other than Normal or Free, since neither counter would take
    // it.
    EXPECT_EQ(paid + free, 3000);
    EXPECT_EQ(driver.Errors(), 0) << (driver.FirstErrors().empty() ? "" : driver.FirstErrors()[0]);
}

TEST_F(SimDriverV1Test, TheCountUpsSettlementsGoToTheServerAsTheBatchFills) {
    SimDriverV1 driver(Options(3), testing::MakeSmallStageV1);
    ASSERT_TRUE(driver.Enter());
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(driver.Spin());
    int settled = 0;
    for (int act : driver.Acts()) settled += act == Lib::kActSpinBatch ? 1 : 0;
    EXPECT_GT(settled, 0);
}

TEST_F(SimDriverV1Test, ASeedAndAThreadCountRepeatTheFigures) {
    auto a = RunSim(RunOptions(11, 2));
    auto b = RunSim(RunOptions(11, 2));
    auto c = RunSim(RunOptions(12, 2));
    ASSERT_TRUE(a) << a.error();
    ASSERT_TRUE(b && c);
    EXPECT_EQ(a->tally.rounds, 3000);
    EXPECT_EQ(a->tally.win, b->tally.win);
    EXPECT_EQ(a->tally.spins, b->tally.spins);
    // Each of the two threads contributes its own kBatchesPerWorker batches to the merged tally.
    EXPECT_EQ(a->tally.batches.size(), 2u * kBatchesPerWorker);
    EXPECT_NE(a->tally.win, c->tally.win);
    EXPECT_GT(a->tally.fsTriggers, 0);
    EXPECT_EQ(a->tally.coinsNet, a->tally.win - a->tally.stake);
}

// What the simulator does not play it names, and the stage does not start.
TEST_F(SimDriverV1Test, ARefusedStageNamesWhatItUses) {
    using StageScene::StageSceneData;
    struct Case {
        // Goes word for word into the expected error below, so it must match the driver's wording.
        const char* what;
        std::function<void(StageSceneData&)> change;
    };
    const Case cases[] = {
        {"scatter choices",
         [](StageSceneData& sd) { sd.jsonRule_Pay.payNS.scatter.type = StageScene::EnumScatterType::Select; }},
        {"jackpot symbols without a jackpot", [](StageSceneData& sd) { sd.jsonRule_Symbol.jackpotId = {7}; }},
        {"locked or expanding free-spin reels",
         [](StageSceneData& sd) { sd.jsonRule_Engine.rule.bonusFS.type = StageScene::EnumBonusFSType::Expand; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stage is built first, because the change edits the scene data that building it puts
        // in place.
        SimDriverV1 driver(Options(1), [&c](engine::Engine& e) -> engine::Result<void> {
            if (auto made = testing::MakeSmallStageV1(e); !made) return made;
            c.change(*StageSceneData::Instance());
            return {};
        });
        auto entered = driver.Enter();
        ASSERT_FALSE(entered);
        EXPECT_EQ(entered.error(), "stage 410 uses " + std::string(c.what) + ", which the simulator does not play");
    }
    // The same stage as it stands plays.
    SimDriverV1 plain(Options(1), testing::MakeSmallStageV1);
    // The control case: it shows that the refusals above come from the changes and not from the
    // small stage itself.
    EXPECT_TRUE(plain.Enter());
}

} // namespace
} // namespace Tarvo::Sim
