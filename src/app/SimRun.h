#pragma once
// A simulation run: N paid spins of a stage's math on T threads, one engine per thread. Worker k plays
// its own fixed share of the spins from a seed derived from the run's seed and k, and the workers'
// tallies are merged in worker order, so a seed and a thread count always give the same figures.
//
// A round is a paid spin with the respins and free spins it brings; the figures are per round (hit rate,
// feature frequencies, losing runs) or per spin (win levels). Each worker cuts its rounds into batches of
// consecutive rounds; the 95 % intervals come from the spread of the batch means, which holds even though
// the steering makes neighbouring spins depend on each other.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SimDriver.h"
#include "app/SimStageDriver.h"
#include "engine/base/Result.h"

namespace Tarvo::Sim {

// Batches each worker's rounds are cut into.
constexpr int kBatchesPerWorker = 25;

// One batch of consecutive rounds.
struct SimBatch {
    std::int64_t rounds = 0, spins = 0, stake = 0, win = 0, hits = 0, fsTriggers = 0, respins = 0;
    std::int64_t bonuses = 0, bonusWin = 0;    // pick bonuses played and what they paid
    std::int64_t jackpots = 0, jackpotWin = 0; // jackpots won and what they paid
    std::array<std::int64_t, 4> levels{};      // spins per win level (normal, big, mega, ultra)
    SimBanks banks;                            // as the batch ended
};

// One worker's run, or several merged.
struct SimTally {
    std::int64_t rounds = 0, spins = 0, freeSpins = 0, respinSpins = 0;
    std::int64_t stake = 0, win = 0, hits = 0, fsTriggers = 0, fsAdded = 0, respins = 0;
    std::int64_t bonuses = 0, bonusWin = 0;
    std::int64_t jackpots = 0, jackpotWin = 0;
    // Multi bonuses: wheel spins per prize kind (coin, ticket, jackpot, pick game, free spins) and the
    // retrigger game's consolation coins.
    std::array<std::int64_t, 5> prizes{};
    std::int64_t consolation = 0;
    // A plot stage: the bonuses its catches brought and the escapes, and its big bonuses among the games.
    std::int64_t plotCatches = 0, plotEscapes = 0, bigBonuses = 0;
    // The fish tank: its dead fish paid out and what they paid (part of `win`).
    std::int64_t tankPayouts = 0, tankPaid = 0;
    std::int64_t plotPay = 0; // what the plot's scenes credited outside its games
    std::array<std::int64_t, 4> levels{};
    std::int64_t longestLosingRun = 0;
    std::int64_t coinsNet = 0; // the player's coins after minus before, less the coins bought
    std::int64_t bought = 0;
    std::vector<SimBatch> batches;
    std::vector<SimBanks> banksEnd;   // per worker
    std::map<int, std::int64_t> acts; // acts sent, per act id
    std::int64_t errors = 0;          // error reports the stage's parts sent
    std::vector<std::string> firstErrors;

    // Appends another worker's tally after this one's.
    void Merge(const SimTally& other);
};

// A ratio with its 95 % interval (NaN bounds when fewer than two batches).
struct Estimate {
    double value = 0, low = 0, high = 0;
};

struct SimFigures {
    Estimate rtp, hitRate, fsRate, respinRate;
    Estimate bonusRate;                  // pick bonuses per paid spin
    Estimate bonusShare;                 // what they paid per stake
    Estimate jackpotRate, jackpotShare;  // jackpots per paid spin, what they paid per stake
    std::array<Estimate, 4> levelRate{}; // share of spins per win level
    struct Bank {
        Estimate mean;        // the balance at the batches' ends
        double lowest = 0;    // the lowest of those
        double highest = 0;   // and the highest
        std::int64_t end = 0; // summed over the workers as they ended
    };
    Bank tbm, tbm2, jptbm, hbm;
};

[[nodiscard]] SimFigures Figures(const SimTally& t);

struct SimRunOptions {
    std::string dataDir;
    std::string homeDir;
    int stage = 1300; // the plain sample: the simulator plays no plots
    int roomClass = 0;
    int betLevel = -1;
    std::int64_t spins = 1000000; // paid spins
    std::uint64_t seed = 1;
    int threads = 1;
    // For the test rig: the coins each worker's player starts with instead of a new player's (a player
    // short of the stake, who buys coins).
    std::optional<std::int64_t> startCoins;
    // For the test rig: makes each worker's driver instead of the one the stage's engine plays on.
    std::function<std::unique_ptr<SimStageDriver>(const SimOptions&)> makeDriver;
    // Called now and then from the calling thread with the paid spins played so far.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

struct SimResult {
    SimTally tally;
    double seconds = 0;
};

// The seed of worker k: the run's seed and k mixed, so neighbouring seeds and workers draw apart.
[[nodiscard]] std::int32_t WorkerSeed(std::uint64_t runSeed, int worker);
// The paid spins of worker k: an equal share, the first ones taking one more of the rest.
[[nodiscard]] std::int64_t WorkerSpins(std::int64_t spins, int threads, int worker);

// The driver of the stage's engine: engine version 1 for a stage whose info stands under
// `<data>/stage_v1/<n>`, else version 2.
[[nodiscard]] std::unique_ptr<SimStageDriver> MakeStageDriver(const SimOptions& options);

// Plays one worker's share on the calling thread (with a driver of its own).
engine::Result<SimTally> RunWorker(const SimRunOptions& options, int worker, std::atomic<std::int64_t>* done);
// The whole run; PrepareSim must have run.
engine::Result<SimResult> RunSim(const SimRunOptions& options);

} // namespace Tarvo::Sim
