// Stage 1800 on the engine's own queue: the targets' archery waits for the player's shots, and the
// headless player shoots each arrow after a wait of their own, drawn from the run's seed, and closes the
// result; the game ends within the frames a player takes and pays its total once. The nobles walk the
// strip beside the spins as in play.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/SimPlot.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using StageScene_v2::Play::Plot1800;

// Spins a run may take to bring its first archery games: the targets are forced after 150 dry spins.
constexpr int kMostSpins = 3000;
// Five arrows, each after a wait of up to four seconds, its flight and the next arrow's loading, then the
// result and the count-up: well inside a virtual minute of a player's frames.
constexpr std::int64_t kMostFramesAGame = 60 * 60;

struct Archery {
    std::int64_t paid = 0;   // what the spin's game credited
    std::int64_t total = 0;  // the game's own total
    int arrows = 0;          // arrows shot
    std::int64_t frames = 0; // the spin's frames
};

class SimNobleGladeQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
    }
    void TearDown() override { platform::Preferences::SetCurrent(nullptr); }

    // The first `games` archery games of a run on `seed`, each as its spin played it.
    static std::vector<Archery> FirstGames(std::int32_t seed, std::size_t games) {
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.stage = 1800;
        o.seed = seed;
        SimDriver sim(o);
        std::vector<Archery> out;
        auto entered = sim.Enter();
        EXPECT_TRUE(entered) << entered.error();
        if (!entered) return out;
        const Plot1800* plot = engine::Engine::Get().FindObjectOfType<Plot1800>();
        EXPECT_NE(plot, nullptr);
        if (!plot) return out;
        for (int k = 0; k < kMostSpins && out.size() < games; ++k) {
            const std::int64_t before = sim.Frames();
            auto spin = sim.Spin();
            EXPECT_TRUE(spin) << "spin " << k + 1 << ": " << spin.error();
            if (!spin) break;
            // The chest game is the plot's catch; the archery is the bonus without one.
            if (!spin->bonus || spin->plotCatch) continue;
            out.push_back({spin->bonusWin, plot->bonusState.co, plot->bonusState.lv, sim.Frames() - before});
        }
        EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
        return out;
    }

    testsupport::ScratchDir scratch_{"tarvo-simnobleglade"};
};

TEST_F(SimNobleGladeQueueTest, EachArcheryIsShotThroughByThePlayerAndPaysItsTotalOnce) {
    const std::vector<Archery> games = FirstGames(2, 4);
    ASSERT_EQ(games.size(), 4u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(games[i].arrows, 5);
        EXPECT_GT(games[i].total, 0);
        EXPECT_EQ(games[i].paid, games[i].total);
        EXPECT_LE(games[i].frames, kMostFramesAGame);
    }
}

// The player's waits come from the run's seed: the same seed shoots the same games, another seed shoots
// at other moments of the board's way and scores otherwise.
TEST_F(SimNobleGladeQueueTest, ThePlayersWaitsComeFromTheRunsSeed) {
    const std::vector<Archery> first = FirstGames(5, 3), again = FirstGames(5, 3), other = FirstGames(6, 3);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(again.size(), 3u);
    ASSERT_EQ(other.size(), 3u);
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].total, again[i].total) << "game " << i + 1;
        EXPECT_EQ(first[i].frames, again[i].frames) << "game " << i + 1;
        differs = differs || first[i].frames != other[i].frames;
    }
    EXPECT_TRUE(differs);
}

// The nobles walk out their time on the strip beside the spins, a player's spin of frames each (a
// spin that shows no win lasts as long as one that does), and wait for a full quiver to pay them: played sessions
// hold 1.6 of them on the strip after a spin on average (seeds 1 and 2, 20,000 spins), at most eight. Walks stopped at
// each spin's end would keep every noble until the quiver fills; walks that end before the next spin would leave the
// strip empty.
TEST_F(SimNobleGladeQueueTest, NoblesStayOnTheStripForAsManySpinsAsInPlay) {
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.stage = 1800;
    o.seed = 2;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    const Plot1800* plot = engine::Engine::Get().FindObjectOfType<Plot1800>();
    ASSERT_NE(plot, nullptr);
    constexpr int kSpins = 5000;
    std::size_t on = 0, most = 0, paidOff = 0, before = 0;
    std::int64_t shortest = kPlayerSpinFrames * 100;
    for (int k = 0; k < kSpins; ++k) {
        const std::int64_t start = sim.Frames();
        auto spin = sim.Spin();
        ASSERT_TRUE(spin) << "spin " << k + 1 << ": " << spin.error();
        // The spin's frames and its closing tick.
        shortest = std::min(shortest, sim.Frames() - start + 1);
        const std::size_t now = plot->nobles.size();
        on += now;
        most = std::max(most, now);
        // A full quiver hands every noble's coins to the meter and clears the strip.
        if (before >= 3 && now == 0) ++paidOff;
        before = now;
    }
    const double mean = static_cast<double>(on) / kSpins;
    EXPECT_GE(mean, 1.3);
    EXPECT_LE(mean, 1.95);
    EXPECT_GE(most, 5u);
    EXPECT_LE(most, 12u);
    EXPECT_GT(paidOff, 0u);
    // A spin that stops on nothing lasts a player's spin all the same.
    EXPECT_EQ(shortest, kPlayerSpinFrames);
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
}

} // namespace
} // namespace Tarvo::Sim
