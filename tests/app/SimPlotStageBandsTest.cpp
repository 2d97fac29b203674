// The plot sample stages' return bands: each stage on three fixed seeds, its plot and games played by the
// stage's own code, every seed's return inside the band data/README.md states for it. Each runs as its own
// ctest (label "sim"), which sets TARVO_SIM_BAND; elsewhere they are skipped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "SimBand.h"
#include "core/events/ActId.h"

namespace Tarvo::Sim {
namespace {

using testing::Band;
using testing::HoldInBand;
using testing::Sent;

// No error report at all.
void NoErrors(std::uint64_t seed, const SimTally& t) {
    EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
}

// The ballpark: 200,000 paid spins a seed, its ball games played by their scenes between spins.
TEST(SimBallparkBand, BallparkStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_ballpark_stage_return_band";
    HoldInBand({.stage = 200, .spins = 200000, .sanitizedSpins = 10000, .low = 0.94, .high = 0.99},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
                   NoErrors(seed, t);
                   // Won games bring their pick games, lost and drawn ones their consolations.
                   EXPECT_GT(t.bonuses, 0) << "seed " << seed;
                   EXPECT_GT(t.plotPay, 0) << "seed " << seed;
               });
}

// The burger shop: 200,000 paid spins a seed, its guests, burgers and pick games played by their scenes.
void ShopParts(std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
    NoErrors(seed, t);
    // Finished burgers pay their rewards, and enough of them bring the pick games.
    EXPECT_GT(t.bonuses, 0) << "seed " << seed;
    EXPECT_GT(t.plotPay, 0) << "seed " << seed;
}

TEST(SimShopBand, ShopStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_burger_stage_return_band";
    HoldInBand({.stage = 300, .spins = 200000, .sanitizedSpins = 10000, .low = 0.94, .high = 0.99}, ShopParts);
}

// The upper room classes: the guests' rewards in each class's coins, as the stake.
TEST(SimShopClass1Band, ShopStaysInsideItsReturnBandInTheSecondRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_burger_stage_class1_return_band";
    HoldInBand({.stage = 300, .roomClass = 1, .spins = 200000, .sanitizedSpins = 4000, .low = 0.94, .high = 0.99},
               ShopParts);
}

TEST(SimShopClass2Band, ShopStaysInsideItsReturnBandInTheThirdRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_burger_stage_class2_return_band";
    HoldInBand({.stage = 300, .roomClass = 2, .spins = 200000, .sanitizedSpins = 4000, .low = 0.94, .high = 0.99},
               ShopParts);
}

// The guest train: 300,000 paid spins a seed, its guests walking and its trains riding on frames.
TEST(SimGuestTrainBand, GuestTrainStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_guest_train_stage_return_band";
    HoldInBand({.stage = 600, .spins = 300000, .sanitizedSpins = 4000, .low = 0.94, .high = 0.99, .spread = 0.02},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions& o) {
                   NoErrors(seed, t);
                   // Every part comes: trains (their pool asked and paid), the big bonus after every fourth train
                   // (asked for and settled), and free-spin runs settled as one total each.
                   EXPECT_GT(t.bonuses, 0) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActBonusSelect), t.bonuses) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActBonusCoin), t.bonuses) << "seed " << seed;
                   EXPECT_GT(Sent(t, Lib::kActBigBonusEnd), 0) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActBigBonusSelect), Sent(t, Lib::kActBigBonusEnd)) << "seed " << seed;
                   // Four trains to a big bonus: each thread's run stops with up to three trains of the next one.
                   const std::int64_t beyond = t.bonuses - 4 * Sent(t, Lib::kActBigBonusEnd);
                   EXPECT_GE(beyond, 0) << "seed " << seed;
                   EXPECT_LE(beyond, 3 * o.threads) << "seed " << seed;
                   EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActFreeSpinTotal), t.fsTriggers) << "seed " << seed;
               });
}

// The bingo hall: 64,000 paid spins a seed, every card played on its frames.
TEST(SimBingoBand, BingoStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_bingo_stage_return_band";
    HoldInBand({.stage = 700, .spins = 64000, .sanitizedSpins = 4000, .low = 0.93, .high = 1.00, .spread = 0.03},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
                   NoErrors(seed, t);
                   // Every part of the card comes: its coin and experience lines, the letters' big bonus
                   // (asked for and settled), and free spins.
                   EXPECT_GT(Sent(t, Lib::kActPlotCollect), 0) << "seed " << seed;
                   EXPECT_GT(t.bonuses, 0) << "seed " << seed;
                   EXPECT_EQ(t.bigBonuses, t.bonuses) << "seed " << seed << ": the letters open only the big bonus";
                   EXPECT_EQ(Sent(t, Lib::kActBigBonusSelect), t.bonuses) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActBigBonusEnd), t.bonuses) << "seed " << seed;
               });
}

// The rock caves: a million paid spins a seed, Ali's and Kasim's games played by the stage's own code.
void RocksParts(std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
    NoErrors(seed, t);
    // Every part of the stage comes: Ali's jars (the pick count asked for with the step's money), the
    // big bonus his gauge opens (asked for and settled), Kasim's games whose fifth lamp pays (a bonus
    // payout beyond Ali's), and free spins.
    EXPECT_GT(Sent(t, Lib::kActBonusSelect), 0) << "seed " << seed;
    EXPECT_GT(t.bigBonuses, 0) << "seed " << seed;
    EXPECT_EQ(Sent(t, Lib::kActBigBonusEnd), t.bigBonuses) << "seed " << seed;
    EXPECT_GT(Sent(t, Lib::kActPlotPick), 2 * Sent(t, Lib::kActBonusSelect)) << "seed " << seed << ": no Kasim game";
    EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
}

// The upper room classes: their bandits and Kasim's first gold as the first class's, at their stakes.
void RocksClassBand(int roomClass) {
    HoldInBand(
        {.stage = 800, .roomClass = roomClass, .spins = 200000, .sanitizedSpins = 2000, .low = 0.94, .high = 0.99},
        RocksParts);
}

TEST(SimRocksClass1Band, RocksStayInsideTheirReturnBandInTheSecondRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_class1_return_band";
    RocksClassBand(1);
}

TEST(SimRocksClass2Band, RocksStayInsideTheirReturnBandInTheThirdRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_class2_return_band";
    RocksClassBand(2);
}

// One seed a test, so each ctest of the band runs a third as long; no spread between seeds is held.
void RocksBand(std::uint64_t seed) {
    HoldInBand({.stage = 800, .spins = 1000000, .sanitizedSpins = 4000, .low = 0.94, .high = 0.99, .seeds = {seed}},
               RocksParts);
}

TEST(SimRocksBand, RocksStageStaysInsideItsReturnBandOnSeed1) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_return_band_seed1";
    RocksBand(1);
}

TEST(SimRocksBand, RocksStageStaysInsideItsReturnBandOnSeed2) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_return_band_seed2";
    RocksBand(2);
}

TEST(SimRocksBand, RocksStageStaysInsideItsReturnBandOnSeed3) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_return_band_seed3";
    RocksBand(3);
}

// The pet parlour: 200,000 paid spins a seed, its pets brought, cared for and collected by their scenes
// between spins, the pet game picked, and the scatters' runs paid as their totals times the chosen pet.
TEST(SimPetBand, PetParlourStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_pet_stage_return_band";
    HoldInBand({.stage = 1100, .spins = 200000, .sanitizedSpins = 6000, .low = 0.93, .high = 0.99},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
                   EXPECT_TRUE(t.firstErrors.empty()) << "seed " << seed << ": " << t.firstErrors.front();
                   // The fifth grown pet brings the pet game: the collection fills on every seed.
                   EXPECT_GT(t.bonuses, 0) << "seed " << seed;
                   // Every run settled by itself, once.
                   EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
                   EXPECT_EQ(Sent(t, Lib::kActFreeSpinTotal), t.fsTriggers) << "seed " << seed;
               });
}

// The ladder draw: 600,000 paid spins a seed, every ladder built, run down and its safe game picked.
void LadderParts(std::uint64_t seed, const SimTally& t, const SimRunOptions& o) {
    // The reels the plot refers to come up with their symbols' pool: nothing to report.
    NoErrors(seed, t);
    // Every safe game asks for its money (a game still due at a thread's end is not played) and is
    // settled, but one on an empty total, which pays nothing and settles nothing.
    EXPECT_GT(t.bonuses, 0) << "seed " << seed;
    EXPECT_GE(Sent(t, Lib::kActBigBonusSelect), t.bonuses) << "seed " << seed;
    EXPECT_LE(Sent(t, Lib::kActBigBonusSelect), t.bonuses + o.threads) << "seed " << seed;
    EXPECT_LE(Sent(t, Lib::kActBigBonusEnd), t.bonuses) << "seed " << seed;
    EXPECT_GE(Sent(t, Lib::kActBigBonusEnd), t.bonuses - std::max<std::int64_t>(1, t.bonuses / 100)) << "seed " << seed;
}

TEST(SimLadderBand, LadderStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_ladder_stage_return_band";
    HoldInBand({.stage = 1200, .spins = 600000, .sanitizedSpins = 6000, .low = 0.94, .high = 0.99, .spread = 0.03},
               LadderParts);
}

// The pots pay in the coins of the room class: ten and a hundred times the first class's, as the stake.
void LadderClassBand(int roomClass) {
    HoldInBand({.stage = 1200,
                .roomClass = roomClass,
                .spins = 300000,
                .sanitizedSpins = 3000,
                .low = 0.94,
                .high = 0.99,
                .spread = 0.03},
               LadderParts);
}

TEST(SimLadderClass1Band, LadderStaysInsideItsReturnBandInTheSecondRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_ladder_stage_class1_return_band";
    LadderClassBand(1);
}

TEST(SimLadderClass2Band, LadderStaysInsideItsReturnBandInTheThirdRoomClass) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_ladder_stage_class2_return_band";
    LadderClassBand(2);
}

// The reef tank: 150,000 paid spins a seed, its tank settled by the simulator after every spin.
TEST(SimTankBand, ReefTankStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_tank_stage_return_band";
    HoldInBand({.stage = 1500,
                .spins = 150000,
                .sanitizedSpins = 3000,
                .low = 0.92,
                .high = 1.00,
                .runaway = 1.50,
                .threads = testing::BandThreads()},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
                   NoErrors(seed, t);
                   // Dead fish are paid out, and free spins come (with the turtle).
                   EXPECT_GT(t.tankPayouts, 0) << "seed " << seed;
                   EXPECT_GT(t.tankPaid, 0) << "seed " << seed;
                   EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
               });
}

// The noble glade: 120,000 paid spins a seed on the engine's own queue, its nobles on frames, its archery
// shot by the player's taps and its chest game picked.
TEST(SimNobleGladeBand, NobleStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_noble_glade_return_band";
    HoldInBand({.stage = 1800,
                .spins = 120000,
                .sanitizedSpins = 3000,
                .low = 0.93,
                .high = 1.00,
                .spread = 0.035,
                .threads = testing::BandThreads()},
               [](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
                   // Both games come: the targets' archery and the fourth tree's chest (the plot's catches).
                   EXPECT_GT(t.plotCatches, 0) << "seed " << seed;
                   EXPECT_GT(t.bonuses, t.plotCatches) << "seed " << seed << ": no archery";
               });
}

} // namespace
} // namespace Tarvo::Sim
