#include "app/SimRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <thread>

#include "app/SimDriverV1.h"
#include "core/json/StageInfoFile.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Sim {

namespace {

constexpr double kZ95 = 1.959964;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sum of part / sum of whole over the batches, with the batch-means interval of a ratio.
template <class Part, class Whole>
Estimate Ratio(const std::vector<SimBatch>& batches, Part part, Whole whole) {
    double p = 0, w = 0;
    for (const SimBatch& b : batches) {
        p += static_cast<double>(part(b));
        w += static_cast<double>(whole(b));
    }
    Estimate e;
    e.value = w > 0 ? p / w : 0;
    const auto n = static_cast<double>(batches.size());
    if (batches.size() < 2 || w <= 0) {
        e.low = e.high = kNaN;
        return e;
    }
    double ss = 0;
    for (const SimBatch& b : batches) {
        const double d = static_cast<double>(part(b)) - e.value * static_cast<double>(whole(b));
        ss += d * d;
    }
    const double se = std::sqrt(ss / (n * (n - 1))) / (w / n);
    e.low = e.value - kZ95 * se;
    e.high = e.value + kZ95 * se;
    return e;
}

template <class Get>
SimFigures::Bank BankOf(const SimTally& t, Get get) {
    SimFigures::Bank bank;
    std::vector<double> v;
    for (const SimBatch& b : t.batches) v.push_back(static_cast<double>(get(b.banks)));
    for (const SimBanks& b : t.banksEnd) bank.end += get(b);
    if (v.empty()) return bank;
    double sum = 0;
    for (double x : v) sum += x;
    const auto n = static_cast<double>(v.size());
    bank.mean.value = sum / n;
    bank.lowest = *std::min_element(v.begin(), v.end());
    bank.highest = *std::max_element(v.begin(), v.end());
    if (v.size() < 2) {
        bank.mean.low = bank.mean.high = kNaN;
        return bank;
    }
    double ss = 0;
    for (double x : v) ss += (x - bank.mean.value) * (x - bank.mean.value);
    const double se = std::sqrt(ss / (n - 1) / n);
    bank.mean.low = bank.mean.value - kZ95 * se;
    bank.mean.high = bank.mean.value + kZ95 * se;
    return bank;
}

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

void SimTally::Merge(const SimTally& o) {
    rounds += o.rounds;
    spins += o.spins;
    freeSpins += o.freeSpins;
    respinSpins += o.respinSpins;
    stake += o.stake;
    win += o.win;
    hits += o.hits;
    fsTriggers += o.fsTriggers;
    fsAdded += o.fsAdded;
    respins += o.respins;
    bonuses += o.bonuses;
    bonusWin += o.bonusWin;
    jackpots += o.jackpots;
    jackpotWin += o.jackpotWin;
    for (std::size_t i = 0; i < prizes.size(); ++i) prizes[i] += o.prizes[i];
    consolation += o.consolation;
    plotCatches += o.plotCatches;
    plotPay += o.plotPay;
    plotEscapes += o.plotEscapes;
    bigBonuses += o.bigBonuses;
    tankPayouts += o.tankPayouts;
    tankPaid += o.tankPaid;
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] += o.levels[i];
    longestLosingRun = std::max(longestLosingRun, o.longestLosingRun);
    coinsNet += o.coinsNet;
    bought += o.bought;
    batches.insert(batches.end(), o.batches.begin(), o.batches.end());
    banksEnd.insert(banksEnd.end(), o.banksEnd.begin(), o.banksEnd.end());
    for (const auto& [act, n] : o.acts) acts[act] += n;
    errors += o.errors;
    for (const std::string& e : o.firstErrors)
        if (firstErrors.size() < 5) firstErrors.push_back(e);
}

SimFigures Figures(const SimTally& t) {
    SimFigures f;
    const auto& b = t.batches;
    f.rtp = Ratio(
        b, [](const SimBatch& x) { return x.win; }, [](const SimBatch& x) { return x.stake; });
    f.hitRate = Ratio(
        b, [](const SimBatch& x) { return x.hits; }, [](const SimBatch& x) { return x.rounds; });
    f.fsRate = Ratio(
        b, [](const SimBatch& x) { return x.fsTriggers; }, [](const SimBatch& x) { return x.rounds; });
    f.respinRate = Ratio(
        b, [](const SimBatch& x) { return x.respins; }, [](const SimBatch& x) { return x.rounds; });
    f.bonusRate = Ratio(
        b, [](const SimBatch& x) { return x.bonuses; }, [](const SimBatch& x) { return x.rounds; });
    f.bonusShare = Ratio(
        b, [](const SimBatch& x) { return x.bonusWin; }, [](const SimBatch& x) { return x.stake; });
    f.jackpotRate = Ratio(
        b, [](const SimBatch& x) { return x.jackpots; }, [](const SimBatch& x) { return x.rounds; });
    f.jackpotShare = Ratio(
        b, [](const SimBatch& x) { return x.jackpotWin; }, [](const SimBatch& x) { return x.stake; });
    for (std::size_t i = 0; i < f.levelRate.size(); ++i)
        f.levelRate[i] = Ratio(
            b, [i](const SimBatch& x) { return x.levels[i]; }, [](const SimBatch& x) { return x.spins; });
    f.tbm = BankOf(t, [](const SimBanks& x) { return x.tbm; });
    f.tbm2 = BankOf(t, [](const SimBanks& x) { return x.tbm2; });
    f.jptbm = BankOf(t, [](const SimBanks& x) { return x.jptbm; });
    f.hbm = BankOf(t, [](const SimBanks& x) { return x.hbm; });
    return f;
}

std::int32_t WorkerSeed(std::uint64_t runSeed, int worker) {
    const std::uint64_t mixed = SplitMix(SplitMix(runSeed) ^ static_cast<std::uint64_t>(worker));
    return static_cast<std::int32_t>(mixed & 0x7fffffffULL);
}

std::int64_t WorkerSpins(std::int64_t spins, int threads, int worker) {
    if (threads < 1 || worker < 0 || worker >= threads || spins <= 0) return 0;
    const std::int64_t share = spins / threads;
    return share + (worker < spins % threads ? 1 : 0);
}

std::unique_ptr<SimStageDriver> MakeStageDriver(const SimOptions& options) {
    if (Lib::IsStageV1(options.dataDir, options.stage)) return std::make_unique<SimDriverV1>(options);
    return std::make_unique<SimDriver>(options);
}

engine::Result<SimTally> RunWorker(const SimRunOptions& options, int worker, std::atomic<std::int64_t>* done) {
    // Each worker's player and stage records stay in a store of its own, in memory: the runs the stage
    // saves as they start and end neither wait for each other nor for the disk.
    platform::Preferences prefs(":memory:");
    const platform::Preferences::ThreadScope ownStore(prefs);
    SimOptions so;
    so.dataDir = options.dataDir;
    so.seed = WorkerSeed(options.seed, worker);
    so.stage = options.stage;
    so.roomClass = options.roomClass;
    so.betLevel = options.betLevel;
    const std::unique_ptr<SimStageDriver> made = options.makeDriver ? options.makeDriver(so) : MakeStageDriver(so);
    SimStageDriver& driver = *made;
    if (auto entered = driver.Enter(); !entered) return engine::Error{entered.error()};
    if (options.startCoins) driver.SetCoins(*options.startCoins);

    const std::int64_t rounds = WorkerSpins(options.spins, options.threads, worker);
    SimTally t;
    const std::int64_t coinsStart = driver.Coins();
    SimBatch batch;
    int batchIndex = 0;
    const auto batchEnd = [&](int k) { return rounds * (k + 1) / kBatchesPerWorker; };
    std::int64_t losing = 0;
    std::int64_t played = 0;
    while (played < rounds) {
        // A round: the paid spin, then every spin the stage starts by itself.
        std::int64_t roundWin = 0;
        bool first = true;
        do {
            auto r = driver.Spin();
            if (!r) return engine::Error{"spin " + std::to_string(t.spins + 1) + ": " + r.error()};
            const SimSpin& s = *r;
            if (first && s.kind != SimSpin::Kind::Normal)
                return engine::Error{"spin " + std::to_string(t.spins + 1) + " should have been a paid spin"};
            first = false;
            ++t.spins;
            ++batch.spins;
            if (s.kind == SimSpin::Kind::Free) ++t.freeSpins;
            if (s.kind == SimSpin::Kind::Respin) ++t.respinSpins;
            t.stake += s.stake;
            batch.stake += s.stake;
            t.win += s.win;
            batch.win += s.win;
            roundWin += s.win;
            const auto level = static_cast<std::size_t>(std::clamp(static_cast<int>(s.level), 0, 3));
            if (s.win > 0) {
                ++t.levels[level];
                ++batch.levels[level];
            }
            if (s.fsStarted > 0) {
                ++t.fsTriggers;
                ++batch.fsTriggers;
            }
            t.fsAdded += s.fsAdded;
            t.jackpots += s.jackpots;
            t.jackpotWin += s.jackpotWin;
            batch.jackpots += s.jackpots;
            batch.jackpotWin += s.jackpotWin;
            t.plotCatches += s.plotCatch ? 1 + s.chainedCatches : 0;
            t.plotPay += s.plotPay;
            t.plotEscapes += s.plotEscape ? 1 : 0;
            t.bigBonuses += s.bigBonus ? 1 : 0;
            t.tankPayouts += s.tankPayout ? 1 : 0;
            t.tankPaid += s.tankPaid;
            if (s.respinNext) {
                ++t.respins;
                ++batch.respins;
            }
            if (s.bonus) {
                t.bonuses += 1 + s.chainedGames;
                batch.bonuses += 1 + s.chainedGames;
                t.bonusWin += s.bonusWin;
                for (std::size_t i = 0; i < t.prizes.size(); ++i) t.prizes[i] += s.prizes[i];
                t.consolation += s.consolation;
                batch.bonusWin += s.bonusWin;
            }
        } while (driver.NextStartsItself());
        ++played;
        ++t.rounds;
        ++batch.rounds;
        if (roundWin > 0) {
            ++t.hits;
            ++batch.hits;
            losing = 0;
        } else {
            t.longestLosingRun = std::max(t.longestLosingRun, ++losing);
        }
        while (batchIndex < kBatchesPerWorker && played == batchEnd(batchIndex)) {
            batch.banks = driver.Banks();
            if (batch.rounds > 0) t.batches.push_back(batch);
            batch = SimBatch{};
            ++batchIndex;
        }
        if (done && (played & 1023) == 0) done->fetch_add(1024, std::memory_order_relaxed);
    }
    if (done) done->fetch_add(played & 1023, std::memory_order_relaxed);
    t.bought = driver.CoinsBought();
    t.coinsNet = driver.Coins() - coinsStart - t.bought;
    t.banksEnd.push_back(driver.Banks());
    for (int act : driver.Acts()) ++t.acts[act];
    t.errors = driver.Errors();
    t.firstErrors = driver.FirstErrors();
    return t;
}

engine::Result<SimResult> RunSim(const SimRunOptions& options) {
    if (options.threads < 1) return engine::Error{"--threads must be 1 or more"};
    if (options.spins < 1) return engine::Error{"--spins must be 1 or more"};
    const auto start = std::chrono::steady_clock::now();
    const auto n = static_cast<std::size_t>(options.threads);
    std::vector<std::optional<engine::Result<SimTally>>> results(n);
    std::atomic<std::int64_t> done{0};
    std::atomic<int> running{options.threads};
    std::vector<std::thread> workers;
    workers.reserve(n);
    for (int k = 0; k < options.threads; ++k)
        workers.emplace_back([&, k] {
            auto& slot = results[static_cast<std::size_t>(k)];
            // A part that throws ends its worker with an error, not the whole process.
            try {
                slot = RunWorker(options, k, &done);
            } catch (const std::exception& e) {
                slot = engine::Result<SimTally>(engine::Error{std::string("stopped by an exception: ") + e.what()});
            }
            running.fetch_sub(1);
        });
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (options.progress) options.progress(done.load(), options.spins);
    }
    for (auto& w : workers) w.join();
    if (options.progress) options.progress(done.load(), options.spins);

    SimResult result;
    for (std::size_t k = 0; k < n; ++k) {
        auto& r = *results[k];
        if (!r) return engine::Error{"worker " + std::to_string(k) + ": " + r.error()};
        result.tally.Merge(*r);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace Tarvo::Sim
