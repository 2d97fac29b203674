// Spin math figures: the generator's whole step, the window draw with its scoring, and a plain
// reference (the same draw, then a naive walk over every payline or way cell by cell), on a sample
// 5x3 stage of 20 paylines and a 5x3 stage of 243 ways, one core. Prints spins per second, the ratio
// of the scored draw to the plain reference, and heap allocations per spin. Then the simulator's
// whole spin (`tarvo sim` on the shipped sample stage) beside the generator step, and its scaling over
// 1, 2, 4 and every core.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <filesystem>
#include <thread>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include "BenchAllocations.h"

#include "app/SimDriver.h"
#include "app/SimRun.h"
#include "platform/storage/Preferences.h"

#include "core/base/SharedRandom.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit.h"
#include "stage_v2/generation/hit/Hit_All.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace {

using namespace Tarvo::StageScene_v2;
using namespace Tarvo::StageScene_v2::Play;
using Grid = std::vector<std::vector<int>>;

constexpr int kSymbols = 10, kWild = 8, kScatter = 9;

// The sample stage: 5 reels of 3 visible rows with a hidden cell above and below, ten symbols (0 to 7
// plain, 8 wild, 9 scatter), strips of 20 to 28 cells.
struct SampleStage {
    engine::Engine e;
    engine::SysRandom rnd{20261227};
    StageSceneData* sd = nullptr;

    explicit SampleStage(bool ways) {
        engine::Log::SetEcho(false);
        Tarvo::Lib::SetSharedRandom(&rnd);
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
        auto& sym = sd->jsonRule_Symbol;
        sym.wildId = {kWild};
        sym.scatterId = kScatter;
        for (int i = 0; i < kSymbols; ++i) {
            SymbolRule r;
            r.id = i;
            r.extraId = {i};
            sym.symbols.push_back(r);
        }
        auto& pays = sd->jsonRule_Pay.payNS.symbol;
        const int top[kSymbols] = {5, 5, 8, 8, 10, 15, 20, 50, 100, 0};
        for (int i = 0; i < kSymbols; ++i) {
            Tarvo::Lib::IntArray2D row;
            row.col = std::vector<int>{0, 0, 0, top[i] / 5, top[i] / 2, top[i]};
            pays.push_back(row);
        }
        for (RuleItem* item : {&sd->jsonRule_Engine.rule.ns, &sd->jsonRule_Engine.rule.fs}) {
            item->reel.top = 1;
            item->reel.bottom = 1;
            item->reel.stripSlotCnt = {3, 3, 3, 3, 3};
            item->reel.slotCnt = {20, 22, 24, 26, 28};
            item->symbol.flag.wildPay = 1;
        }
        sd->reelCount = 5;
        sd->baseRule = &sd->jsonRule_Engine.rule.ns;
        sd->payRule = &sd->jsonRule_Pay.payNS;
        if (!ways) {
            const std::vector<std::vector<int>> lines = {
                {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
                {0, 0, 1, 0, 0}, {2, 2, 1, 2, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1},
                {1, 2, 1, 2, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2}, {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1},
                {0, 1, 1, 1, 0}, {2, 1, 1, 1, 2}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0}};
            for (const auto& l : lines) {
                Tarvo::Lib::IntArray2D row;
                row.col = l;
                sd->jsonRule_Line.lineNS.push_back(row);
            }
        }
        sd->lineCount = ways ? 243 : 20;
        sd->betPerLine = 1;
        sd->maxSerialNoFS = 150;
        sd->maxSerialNoHit = 6;
        sd->maxFSPer = {0.01f};
        sd->forceFs = {150};
        sd->forceFsRange = {20};
        sd->forceHit = {6};
        sd->forceHitRange = {2};
        sd->forceHitSymbols = {0, 1, 2};
        sd->genLookUp = {0};
        const std::vector<int> weights = {30, 30, 25, 25, 20, 15, 10, 6, 4, 3};
        std::vector<std::vector<int>> table(5, weights);
        auto& counts = sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
        for (int r = 0; r < 5; ++r) {
            Tarvo::Lib::IntArray2D row;
            row.col = weights;
            counts.push_back(row);
        }
        sd->RebuildNsTables({std::make_shared<std::vector<IntRow>>(table)});
        sd->ChangeGentable(0);
    }
    ~SampleStage() { Tarvo::Lib::SetSharedRandom(nullptr); }
};

// The plain reference of a payline stage: every line walked cell by cell with the same rules.
int NaiveLines(const StageSceneData& sd, const Grid& g, std::vector<int>& pays) {
    const auto& lines = sd.jsonRule_Line.lineNS;
    const auto& table = sd.jsonRule_Pay.payNS.symbol;
    auto pay = [&table](int s, int k) { return table[static_cast<std::size_t>(s)].Item(k); };
    float total = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int x = g[0][static_cast<std::size_t>(lines[l].Item(0))];
        int result = 0;
        int r = 1;
        for (; r < 5; ++r) {
            const int cell = g[static_cast<std::size_t>(r)][static_cast<std::size_t>(lines[l].Item(r))];
            if (x == kWild) {
                if (cell >= kSymbols) break;
                x = cell;
            }
            if (cell == kScatter) {
                result = pay(x, r - 1);
                break;
            }
            if (cell != x && cell != kWild) {
                result = pay(x, r);
                break;
            }
        }
        if (r == 5) result = pay(x, 5);
        if (x == kScatter) result = 0;
        pays[l] = result;
        total += static_cast<float>(result);
    }
    return static_cast<int>(total);
}

// The plain reference of a 243-ways stage: every way walked cell by cell.
int NaiveWays(const StageSceneData& sd, const Grid& g, std::vector<int>& pays) {
    const auto& table = sd.jsonRule_Pay.payNS.symbol;
    std::fill(pays.begin(), pays.end(), 0);
    for (int way = 0; way < 243; ++way) {
        int rows[5];
        for (int r = 0, w = way; r < 5; ++r, w /= 3) rows[r] = w % 3;
        const int first = g[0][static_cast<std::size_t>(rows[0])];
        if (first == kScatter || first == kWild) continue;
        int n = 1;
        while (n < 5) {
            const int cell = g[static_cast<std::size_t>(n)][static_cast<std::size_t>(rows[n])];
            if (cell != first && cell != kWild) break;
            ++n;
        }
        pays[static_cast<std::size_t>(first)] += table[static_cast<std::size_t>(first)].Item(n);
    }
    int total = 0;
    for (int p : pays) total += p;
    return total;
}

std::map<std::string, double> gNsPerSpin;

template <class Body>
void Run(benchmark::State& state, const std::string& key, Body body) {
    for (int i = 0; i < 1000; ++i) body(); // fill urns and buffers to their working size
    const long before = BenchAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const auto n = static_cast<double>(state.iterations());
    gNsPerSpin[key] = ns / n;
    state.counters["spins/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs/spin"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) / n);
}

void BM_Lines_WholeStep(benchmark::State& state) {
    SampleStage s(false);
    Hit_Line hit(*s.sd);
    hit.Init();
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "lines step", [&] {
        ++s.sd->totalSpinCount;
        gen.EvGn_Gen();
        benchmark::DoNotOptimize(s.sd->TotalPay());
    });
}

void BM_Lines_DrawAndScore(benchmark::State& state) {
    SampleStage s(false);
    Hit_Line hit(*s.sd);
    hit.Init();
    hit.Destroy(); // scored directly, not through the bus
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "lines scored", [&] {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        hit.Trace(s.sd->pResultSymbol);
        benchmark::DoNotOptimize(s.sd->TotalPay());
    });
}

void BM_Lines_DrawAndPlainLoop(benchmark::State& state) {
    SampleStage s(false);
    Gen_Std gen(*s.sd);
    gen.Init();
    std::vector<int> pays(20);
    Run(state, "lines plain", [&] {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        benchmark::DoNotOptimize(NaiveLines(*s.sd, s.sd->pResultSymbol, pays));
    });
}

void BM_Lines_ScoreOnly(benchmark::State& state) {
    SampleStage s(false);
    Hit_Line hit(*s.sd);
    hit.Init();
    hit.Destroy();
    Gen_Std gen(*s.sd);
    gen.Init();
    std::vector<Grid> grids;
    for (int i = 0; i < 256; ++i) {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        grids.push_back(s.sd->pResultSymbol);
    }
    std::size_t i = 0;
    Run(state, "lines trace only", [&] {
        hit.Trace(grids[i++ & 255]);
        benchmark::DoNotOptimize(s.sd->TotalPay());
    });
}

void BM_Lines_PlainLoopOnly(benchmark::State& state) {
    SampleStage s(false);
    Gen_Std gen(*s.sd);
    gen.Init();
    std::vector<Grid> grids;
    for (int i = 0; i < 256; ++i) {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        grids.push_back(s.sd->pResultSymbol);
    }
    std::vector<int> pays(20);
    std::size_t i = 0;
    Run(state, "lines plain only", [&] { benchmark::DoNotOptimize(NaiveLines(*s.sd, grids[i++ & 255], pays)); });
}

void BM_Ways_WholeStep(benchmark::State& state) {
    SampleStage s(true);
    Hit_All hit(*s.sd);
    hit.Init();
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "ways step", [&] {
        ++s.sd->totalSpinCount;
        gen.EvGn_Gen();
        benchmark::DoNotOptimize(s.sd->TotalPay());
    });
}

void BM_Ways_DrawAndScore(benchmark::State& state) {
    SampleStage s(true);
    Hit_All hit(*s.sd);
    hit.Init();
    hit.Destroy();
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "ways scored", [&] {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        hit.Trace(s.sd->pResultSymbol);
        benchmark::DoNotOptimize(s.sd->TotalPay());
    });
}

void BM_Ways_DrawAndPlainLoop(benchmark::State& state) {
    SampleStage s(true);
    Gen_Std gen(*s.sd);
    gen.Init();
    std::vector<int> pays(kSymbols);
    Run(state, "ways plain", [&] {
        gen.Gen_First();
        Hit::SetResultHitArray(*s.sd);
        benchmark::DoNotOptimize(NaiveWays(*s.sd, s.sd->pResultSymbol, pays));
    });
}

void BM_DrawOnly(benchmark::State& state) {
    SampleStage s(false);
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "draw only", [&] {
        gen.Gen_First();
        benchmark::DoNotOptimize(s.sd->pReelFirst[0][0]);
    });
}

void BM_StripOnly(benchmark::State& state) {
    SampleStage s(false);
    Gen_Std gen(*s.sd);
    gen.Init();
    Run(state, "strip only", [&] {
        gen.Gen_Second();
        benchmark::DoNotOptimize(s.sd->pReelSecond[0][0]);
    });
}

std::string SimHome() {
    return (std::filesystem::temp_directory_path() / ("tarvo-bench-sim-" + std::to_string(::getpid()))).string();
}

// The simulator's whole spin on the shipped sample stage: bar, generator, evaluator, pay rule,
// steering, pools, the server's settlements and the free-spin and respin bookkeeping.
void BM_Sim_WholeSpin(benchmark::State& state) {
    Tarvo::Sim::SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    // A worker's own store in memory, as the simulator's threads have it: a store on disk would time
    // the disk's flushes, not the spin.
    platform::Preferences prefs(":memory:");
    const platform::Preferences::ThreadScope ownStore(prefs);
    Tarvo::Sim::SimDriver sim(o);
    if (auto entered = sim.Enter(); !entered) {
        state.SkipWithError(entered.error().c_str());
        return;
    }
    Run(state, "sim spin", [&] { benchmark::DoNotOptimize(sim.Spin()); });
}

BENCHMARK(BM_Lines_WholeStep);
BENCHMARK(BM_Lines_DrawAndScore);
BENCHMARK(BM_Lines_DrawAndPlainLoop);
BENCHMARK(BM_Lines_ScoreOnly);
BENCHMARK(BM_Lines_PlainLoopOnly);
BENCHMARK(BM_Ways_WholeStep);
BENCHMARK(BM_Ways_DrawAndScore);
BENCHMARK(BM_Ways_DrawAndPlainLoop);
BENCHMARK(BM_DrawOnly);
BENCHMARK(BM_StripOnly);
BENCHMARK(BM_Sim_WholeSpin);

// Spins per second of whole simulator runs on 1, 2, 4 and every core, each thread with the same share,
// against the single thread's rate times the threads.
void SimScaling() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts = {1, 2, 4, cores};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    constexpr std::int64_t kPerThread = 100000;
    double single = 0;
    std::printf("sim scaling (%lld paid spins per thread, %d cores):\n", static_cast<long long>(kPerThread), cores);
    for (int threads : counts) {
        if (threads > cores) continue;
        Tarvo::Sim::SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = SimHome();
        o.spins = kPerThread * threads;
        o.seed = 1;
        o.threads = threads;
        // Processor time beside wall time: on a busy machine the threads wait for cores, not for each other.
        const std::clock_t cpuStart = std::clock();
        auto r = Tarvo::Sim::RunSim(o);
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        if (!r) {
            std::printf("  %d threads: %s\n", threads, r.error().c_str());
            return;
        }
        const double rate = static_cast<double>(r->tally.spins) / r->seconds;
        if (threads == 1) single = rate;
        std::printf("  %2d threads: %10.0f spins/s, %9.0f per thread, %.2fx linear, %.2f us of processor per spin\n",
                    threads, rate, rate / threads, single > 0 ? rate / (single * threads) : 0.0,
                    1e6 * cpu / static_cast<double>(r->tally.spins));
    }
}

} // namespace

int main(int argc, char** argv) {
    // The stage's parts log every spin; lines echoed to one terminal would time its lock, not the math.
    engine::Log::SetEcho(false);
    Tarvo::Sim::PrepareSim(SimHome());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto ratio = [](const char* a, const char* b) {
        if (!gNsPerSpin.count(a) || !gNsPerSpin.count(b) || gNsPerSpin[a] <= 0) return;
        std::printf("%-18s / %-18s speed ratio %.2fx (%.1f ns vs %.1f ns per spin)\n", a, b,
                    gNsPerSpin[b] / gNsPerSpin[a], gNsPerSpin[a], gNsPerSpin[b]);
    };
    ratio("lines scored", "lines plain");
    ratio("lines trace only", "lines plain only");
    ratio("ways scored", "ways plain");
    if (gNsPerSpin.count("sim spin") && gNsPerSpin.count("lines step"))
        std::printf("sim spin %.1f ns (%.0f spins/s on one core), the generator step alone %.1f ns: %.1fx\n",
                    gNsPerSpin["sim spin"], 1e9 / gNsPerSpin["sim spin"], gNsPerSpin["lines step"],
                    gNsPerSpin["sim spin"] / gNsPerSpin["lines step"]);
    SimScaling();
    platform::Preferences::SetCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(SimHome(), ec);
    return 0;
}
