#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SimRun.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

class SimRunTest : public ::testing::Test {
protected:
    SimRunTest() {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
    }
    ~SimRunTest() override { platform::Preferences::SetCurrent(nullptr); }

    SimRunOptions Options(std::int64_t spins, std::uint64_t seed, int threads) const {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch_.path.string();
        o.spins = spins;
        o.seed = seed;
        o.threads = threads;
        o.stage = 1300; // the plain sample stage
        return o;
    }

    testsupport::ScratchDir scratch_{"tarvo-simrun"};
};

void ExpectSameTally(const SimTally& a, const SimTally& b) {
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.spins, b.spins);
    EXPECT_EQ(a.freeSpins, b.freeSpins);
    EXPECT_EQ(a.respinSpins, b.respinSpins);
    EXPECT_EQ(a.stake, b.stake);
    EXPECT_EQ(a.win, b.win);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.fsTriggers, b.fsTriggers);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.longestLosingRun, b.longestLosingRun);
    EXPECT_EQ(a.coinsNet, b.coinsNet);
    EXPECT_EQ(a.acts, b.acts);
    ASSERT_EQ(a.batches.size(), b.batches.size());
    for (std::size_t i = 0; i < a.batches.size(); ++i) {
        EXPECT_EQ(a.batches[i].win, b.batches[i].win) << "batch " << i;
        EXPECT_EQ(a.batches[i].banks.tbm, b.batches[i].banks.tbm) << "batch " << i;
        EXPECT_EQ(a.batches[i].banks.hbm, b.batches[i].banks.hbm) << "batch " << i;
    }
}

TEST_F(SimRunTest, ThreadsPlayExactlyWhatEachWorkerPlaysAlone) {
    // Three engines on three threads give what the same three workers give one after the other on
    // this thread: nothing of one engine reaches another.
    const SimRunOptions o = Options(3000, 99, 3);
    auto threaded = RunSim(o);
    ASSERT_TRUE(threaded) << threaded.error();
    SimTally alone;
    for (int k = 0; k < 3; ++k) {
        auto w = RunWorker(o, k, nullptr);
        ASSERT_TRUE(w) << w.error();
        EXPECT_EQ(w->rounds, WorkerSpins(3000, 3, k));
        alone.Merge(*w);
    }
    ExpectSameTally(threaded->tally, alone);
    EXPECT_EQ(threaded->tally.rounds, 3000);
    EXPECT_GT(threaded->tally.spins, threaded->tally.rounds);
}

TEST_F(SimRunTest, ASeedAndAThreadCountRepeatTheFiguresAndAnotherSeedDiffers) {
    auto a = RunSim(Options(2000, 5, 2));
    auto b = RunSim(Options(2000, 5, 2));
    auto c = RunSim(Options(2000, 6, 2));
    ASSERT_TRUE(a && b && c);
    ExpectSameTally(a->tally, b->tally);
    EXPECT_NE(a->tally.win, c->tally.win);
}

// A player short of the stake buys coins before the spin; the net coins are wins less stakes, without
// what was bought. From short of the stake, at it, and one above it (the first purchase comes later).
TEST_F(SimRunTest, TheNetCoinsLeaveOutTheCoinsAPlayerShortOfTheStakeBought) {
    for (const std::int64_t start : {std::int64_t{3}, std::int64_t{10}, std::int64_t{11}}) {
        SCOPED_TRACE("starting with " + std::to_string(start) + " coins");
        SimRunOptions o = Options(400, 21, 1);
        o.startCoins = start;
        auto r = RunSim(o);
        ASSERT_TRUE(r) << r.error();
        const SimTally& t = r->tally;
        EXPECT_GT(t.bought, 0);
        EXPECT_EQ(t.stake, 10 * t.rounds); // no stake was refused
        EXPECT_EQ(t.coinsNet, t.win - t.stake);
    }
}

// A plot stage's run paid as one total at its end counts the total the plot multiplied as the run ended,
// which is what it credits: the wins still add up to the coins. The plain stage pays its runs spin by spin.
TEST_F(SimRunTest, ARunPaidAsOneTotalCountsTheTotalItCredits) {
    struct Case {
        int stage;
        std::int64_t spins;
    };
    for (const Case c : {Case{600, 1500}, Case{1100, 3000}, Case{1300, 1500}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        SimRunOptions o = Options(c.spins, 4, 1);
        o.stage = c.stage;
        auto r = RunSim(o);
        ASSERT_TRUE(r) << r.error();
        const SimTally& t = r->tally;
        EXPECT_GE(t.fsTriggers, 5);
        EXPECT_EQ(t.coinsNet, t.win - t.stake);
    }
}

TEST_F(SimRunTest, PlayedTotalsAddUpAcrossRoundsSpinsAndCoins) {
    auto r = RunSim(Options(4000, 21, 2));
    ASSERT_TRUE(r) << r.error();
    const SimTally& t = r->tally;
    EXPECT_EQ(t.stake, 10 * t.rounds); // every paid spin at the sample stage's first bet
    EXPECT_EQ(t.coinsNet, t.win - t.stake);
    EXPECT_EQ(t.spins, t.rounds + t.freeSpins + t.respinSpins);
    EXPECT_LE(t.hits, t.rounds);
    EXPECT_EQ(static_cast<int>(t.batches.size()), 2 * kBatchesPerWorker);
    std::int64_t rounds = 0, win = 0;
    for (const SimBatch& b : t.batches) {
        rounds += b.rounds;
        win += b.win;
    }
    EXPECT_EQ(rounds, t.rounds);
    EXPECT_EQ(win, t.win);
    // A hit is counted for the run as for its batch; the sample stage hits about one round in three.
    std::int64_t hits = 0;
    for (const SimBatch& b : t.batches) hits += b.hits;
    EXPECT_EQ(hits, t.hits);
    EXPECT_GT(t.hits, t.rounds / 5);
    EXPECT_GE(t.longestLosingRun, 1);
    EXPECT_LE(t.longestLosingRun, t.rounds - t.hits);
}

// The same worker played again here, its rounds (a paid spin and every spin it starts) counted by the
// test: the longest stretch of rounds that won nothing, exactly.
TEST_F(SimRunTest, TheLongestLosingRunIsTheLongestStretchOfRoundsWithoutAWin) {
    SimRunOptions o = Options(3000, 17, 1);
    o.betLevel = 3;
    auto w = RunWorker(o, 0, nullptr);
    ASSERT_TRUE(w) << w.error();

    platform::Preferences prefs(":memory:");
    const platform::Preferences::ThreadScope ownStore(prefs);
    SimOptions so;
    so.dataDir = o.dataDir;
    so.seed = WorkerSeed(o.seed, 0);
    so.stage = o.stage;
    so.betLevel = o.betLevel;
    SimDriver driver(so);
    ASSERT_TRUE(driver.Enter());
    std::int64_t run = 0, longest = 0, spins = 0;
    for (std::int64_t round = 0; round < o.spins; ++round) {
        std::int64_t won = 0;
        do {
            auto s = driver.Spin();
            ASSERT_TRUE(s) << s.error();
            won += s->win;
            ++spins;
        } while (driver.NextStartsItself());
        run = won > 0 ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    ASSERT_GT(spins, o.spins) << "no round with spins of its own: rounds and spins would count alike";
    EXPECT_EQ(w->longestLosingRun, longest);
}

TEST_F(SimRunTest, BadCountsAreRefusedWithTheirOption) {
    auto none = RunSim(Options(0, 1, 1));
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), "--spins must be 1 or more");
    auto noThreads = RunSim(Options(10, 1, 0));
    ASSERT_FALSE(noThreads);
    EXPECT_EQ(noThreads.error(), "--threads must be 1 or more");
}

// Two workers' tallies with every count apart, so a field taken from one side or summed into the wrong
// field shows.
TEST(SimTallyMerge, CountsAddUpTheLongestRunIsTheLongerAndWorkersStayInOrder) {
    SimTally a;
    a.rounds = 100, a.spins = 140, a.freeSpins = 30, a.respinSpins = 10;
    a.stake = 1000, a.win = 950, a.hits = 33, a.fsTriggers = 2, a.fsAdded = 5, a.respins = 6;
    a.levels = {120, 7, 2, 1};
    a.longestLosingRun = 12, a.coinsNet = -50, a.bought = 40, a.errors = 3;
    a.batches = {SimBatch{.rounds = 100}};
    a.banksEnd = {SimBanks{.hbm = 11}};
    a.acts = {{11000, 9}, {11100, 2}};
    a.firstErrors = {"a1", "a2", "a3"};
    SimTally b;
    b.rounds = 200, b.spins = 260, b.freeSpins = 50, b.respinSpins = 10;
    b.stake = 2000, b.win = 2100, b.hits = 70, b.fsTriggers = 4, b.fsAdded = 1, b.respins = 9;
    b.levels = {240, 11, 5, 4};
    b.longestLosingRun = 19, b.coinsNet = 100, b.bought = 0, b.errors = 4;
    b.batches = {SimBatch{.rounds = 120}, SimBatch{.rounds = 80}};
    b.banksEnd = {SimBanks{.hbm = 22}};
    b.acts = {{10000, 1}, {11000, 20}};
    b.firstErrors = {"b1", "b2", "b3"};

    SimTally m = a;
    m.Merge(b);
    EXPECT_EQ(m.rounds, 300);
    EXPECT_EQ(m.spins, 400);
    EXPECT_EQ(m.freeSpins, 80);
    EXPECT_EQ(m.respinSpins, 20);
    EXPECT_EQ(m.stake, 3000);
    EXPECT_EQ(m.win, 3050);
    EXPECT_EQ(m.hits, 103);
    EXPECT_EQ(m.fsTriggers, 6);
    EXPECT_EQ(m.fsAdded, 6);
    EXPECT_EQ(m.respins, 15);
    EXPECT_EQ(m.levels, (std::array<std::int64_t, 4>{360, 18, 7, 5}));
    EXPECT_EQ(m.longestLosingRun, 19);
    EXPECT_EQ(m.coinsNet, 50);
    EXPECT_EQ(m.bought, 40);
    EXPECT_EQ(m.errors, 7);
    ASSERT_EQ(m.batches.size(), 3u);
    EXPECT_EQ(m.batches[0].rounds, 100);
    EXPECT_EQ(m.batches[2].rounds, 80);
    ASSERT_EQ(m.banksEnd.size(), 2u);
    EXPECT_EQ(m.banksEnd[1].hbm, 22);
    EXPECT_EQ(m.acts, (std::map<int, std::int64_t>{{10000, 1}, {11000, 29}, {11100, 2}}));
    // The first five reports of the run, the first worker's before the second's.
    EXPECT_EQ(m.firstErrors, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2"}));

    // The longer run wins from either side.
    SimTally c = b;
    c.Merge(a);
    EXPECT_EQ(c.longestLosingRun, 19);
}

TEST(SimShares, EveryPaidSpinGoesToExactlyOneWorker) {
    struct Case {
        std::int64_t spins;
        int threads;
        std::vector<std::int64_t> shares;
    };
    const Case cases[] = {
        {10, 3, {4, 3, 3}}, {9, 3, {3, 3, 3}}, {2, 3, {1, 1, 0}}, {1, 1, {1}}, {1000001, 2, {500001, 500000}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> got;
        for (int k = 0; k < c.threads; ++k) got.push_back(WorkerSpins(c.spins, c.threads, k));
        EXPECT_EQ(got, c.shares) << c.spins << " on " << c.threads;
        EXPECT_EQ(std::accumulate(got.begin(), got.end(), std::int64_t{0}), c.spins);
    }
    EXPECT_EQ(WorkerSpins(10, 3, 3), 0);
}

TEST(SimShares, WorkersAndSeedsDrawFromSeedsOfTheirOwn) {
    std::set<std::int32_t> seeds;
    for (std::uint64_t s = 1; s <= 4; ++s)
        for (int k = 0; k < 16; ++k) {
            const std::int32_t seed = WorkerSeed(s, k);
            EXPECT_GE(seed, 0);
            seeds.insert(seed);
        }
    EXPECT_EQ(seeds.size(), 64u);
    EXPECT_EQ(WorkerSeed(7, 3), WorkerSeed(7, 3));
}

TEST(SimFiguresTest, IntervalsComeFromTheSpreadOfTheBatchMeans) {
    SimTally t;
    // Batches of the same stake winning 90, 110 and 100: a return of 1 with a standard error of
    // sqrt((10^2 + 10^2 + 0) / (3 * 2)) / 100.
    for (std::int64_t win : {90, 110, 100}) {
        SimBatch b;
        b.rounds = b.spins = 10;
        b.stake = 100;
        b.win = win;
        b.hits = win / 10 - 5; // 4, 6, 5 of 10
        t.batches.push_back(b);
    }
    const SimFigures f = Figures(t);
    const double se = std::sqrt(200.0 / 6.0) / 100.0;
    EXPECT_DOUBLE_EQ(f.rtp.value, 1.0);
    EXPECT_NEAR(f.rtp.low, 1.0 - 1.959964 * se, 1e-9);
    EXPECT_NEAR(f.rtp.high, 1.0 + 1.959964 * se, 1e-9);
    EXPECT_DOUBLE_EQ(f.hitRate.value, 0.5);
    EXPECT_NEAR(f.hitRate.high - f.hitRate.value, 1.959964 * std::sqrt(2.0 / 6.0) / 10.0, 1e-9);

    // Two batches are the fewest that have a spread: 90 and 110, a standard error of 10 / 100.
    t.batches.resize(2);
    const SimFigures two = Figures(t);
    EXPECT_DOUBLE_EQ(two.rtp.value, 1.0);
    EXPECT_NEAR(two.rtp.high, 1.0 + 1.959964 * 0.1, 1e-9);

    // One batch has no spread to measure.
    t.batches.resize(1);
    const SimFigures one = Figures(t);
    EXPECT_DOUBLE_EQ(one.rtp.value, 0.9);
    EXPECT_TRUE(std::isnan(one.rtp.low) && std::isnan(one.rtp.high));
}

} // namespace
} // namespace Tarvo::Sim
