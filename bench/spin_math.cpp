// Spin math figures, each beside the reference kernel measured in the same run (bench/ReferenceKernel.h:
// the game's draw rule tuned for the machine, with a plain payline loop): the generator's whole step, the
// window draw with its scoring, the draw alone, and the evaluators beside plain loops over the same grids,
// on the 20-line and the 243-ways benchmark stages, one core, with a seed of their own. Times are the
// thread's CPU time, so run it pinned (taskset) on a busy machine, with --benchmark_repetitions=N to keep
// each figure's fastest of N. Then the simulator's whole spin (`tarvo sim` on the shipped sample stage)
// beside the generator step, and its scaling over 1, 2, 4 and every core (--no-scaling leaves that out).
#include <algorithm>
#include <array>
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

#include <time.h>
#include <unistd.h>

#include "BenchAllocations.h"
#include "ReferenceKernel.h"

#include "app/SimDriver.h"
#include "app/SimRun.h"
#include "app/identity/BenchStage.h"
#include "app/identity/BenchStageV1.h"
#include "platform/storage/Preferences.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"
#include "stage_v1/generation/hit/Hit.h"
#include "stage_v1/generation/hit/HitBase.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit.h"
#include "stage_v2/generation/hit/HitBase.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace {

using namespace Tarvo::StageScene_v2;
using namespace Tarvo::StageScene_v2::Play;
using Tarvo::Identity::BenchLayout;
using Tarvo::Identity::BenchStage;
using Grid = std::vector<std::vector<int>>;

constexpr int kSymbols = BenchStage::kSymbols, kWild = BenchStage::kWild, kScatter = BenchStage::kScatter;
// The benchmark's own seed: every run draws the same spins.
constexpr std::int32_t kSeed = 20261227;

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

double ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return 1e9 * static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec);
}

// One spin behind a call of its own: callgrind then counts a figure's instructions per spin as this
// call's inclusive cost over its calls (scripts/spin_math_ir.py).
template <class Body>
[[gnu::noinline]] void OneSpin(Body& body) {
    body();
}

template <class Body>
void Run(benchmark::State& state, const std::string& key, Body body) {
    for (int i = 0; i < 1000; ++i) OneSpin(body); // fill urns and buffers to their working size
    const long before = BenchAllocations();
    const double start = ThreadCpuNs();
    for (auto _ : state) OneSpin(body);
    const double ns = ThreadCpuNs() - start;
    const auto n = static_cast<double>(state.iterations());
    // With --benchmark_repetitions the fastest repetition stands: on a shared machine it is the one the
    // other work disturbed least.
    const auto [it, fresh] = gNsPerSpin.try_emplace(key, ns / n);
    if (!fresh) it->second = std::min(it->second, ns / n);
    state.counters["spins/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs/spin"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) / n);
}

// The reference kernel with the benchmark stage's weights, paylines and pays.
struct Kernel {
    bench::ReferenceKernel k{{30, 30, 25, 25, 20, 15, 10, 6, 4, 3}, kSeed};
    std::vector<std::array<int, 5>> lines;
    std::array<std::array<int, 6>, kSymbols> pay{};
    bench::ReferenceKernel::Window w{};
    Kernel() {
        BenchStage s(BenchLayout::Lines20, kSeed);
        for (const auto& l : s.Hub().jsonRule_Line.lineNS)
            lines.push_back({l.Item(0), l.Item(1), l.Item(2), l.Item(3), l.Item(4)});
        const auto& table = s.Hub().jsonRule_Pay.payNS.symbol;
        for (std::size_t i = 0; i < pay.size(); ++i)
            for (int j = 0; j < 6; ++j) pay[i][static_cast<std::size_t>(j)] = table[i].Item(j);
    }
};

void BM_Kernel_Draw(benchmark::State& state) {
    Kernel k;
    Run(state, "kernel draw", [&] {
        k.k.Draw(k.w);
        benchmark::DoNotOptimize(k.w);
    });
}

void BM_Kernel_DrawAndLines(benchmark::State& state) {
    Kernel k;
    Run(state, "kernel lines", [&] {
        k.k.Draw(k.w);
        benchmark::DoNotOptimize(k.k.PlainLines(k.w, k.lines, k.pay));
    });
}

// The reference kernel by engine version 1's rule: every draw from full urns.
void BM_Kernel_DrawFromFullAndLines(benchmark::State& state) {
    Kernel k;
    Run(state, "kernel v1 lines", [&] {
        k.k.DrawFromFull(k.w);
        benchmark::DoNotOptimize(k.k.PlainLines(k.w, k.lines, k.pay));
    });
}

// The engine-v1 stage's window draw and its scoring, as its generator asks for it.
void BM_V1_Lines_DrawAndScore(benchmark::State& state) {
    Tarvo::Identity::BenchStageV1 s(kSeed);
    s.Hit().Destroy(); // scored here, not through the bus
    Tarvo::StageScene::StageSceneData& sd = s.Hub();
    Run(state, "v1 lines scored", [&] {
        s.Gen().Gen_First();
        Tarvo::StageScene::Play::Hit::SetResultHitArray(sd);
        s.Hit().Trace(sd.pResultSymbol);
        benchmark::DoNotOptimize(sd.TotalPay());
    });
}

void BM_V1_DrawOnly(benchmark::State& state) {
    Tarvo::Identity::BenchStageV1 s(kSeed);
    Run(state, "v1 draw only", [&] {
        s.Gen().Gen_First();
        benchmark::DoNotOptimize(s.Hub().pReelFirst[0][0]);
    });
}

void BM_V1_Lines_ScoreOnly(benchmark::State& state) {
    Tarvo::Identity::BenchStageV1 s(kSeed);
    s.Hit().Destroy();
    Tarvo::StageScene::StageSceneData& sd = s.Hub();
    std::vector<Grid> grids;
    for (int i = 0; i < 256; ++i) {
        s.Gen().Gen_First();
        Tarvo::StageScene::Play::Hit::SetResultHitArray(sd);
        grids.push_back(sd.pResultSymbol);
    }
    std::size_t i = 0;
    Run(state, "v1 trace only", [&] {
        s.Hit().Trace(grids[i++ & 255]);
        benchmark::DoNotOptimize(sd.TotalPay());
    });
}

void BM_V1_Lines_WholeStep(benchmark::State& state) {
    Tarvo::Identity::BenchStageV1 s(kSeed);
    Run(state, "v1 lines step", [&] {
        s.Step();
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

void BM_Lines_WholeStep(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    Run(state, "lines step", [&] {
        s.Step();
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

// The draw and its scoring as the generator asks for it, without the steering and the strips.
template <class Score>
void DrawAndScore(benchmark::State& state, BenchLayout layout, const std::string& key, Score score) {
    BenchStage s(layout, kSeed);
    s.Hit().Destroy(); // scored here, not through the bus
    StageSceneData& sd = s.Hub();
    Run(state, key, [&] {
        s.Gen().Gen_First();
        Hit::SetResultHitArray(sd);
        benchmark::DoNotOptimize(score(s));
    });
}

void BM_Lines_DrawAndScore(benchmark::State& state) {
    DrawAndScore(state, BenchLayout::Lines20, "lines scored", [](BenchStage& s) {
        s.Hit().Trace(s.Hub().pResultSymbol);
        return s.Hub().TotalPay();
    });
}

void BM_Lines_DrawAndPlainLoop(benchmark::State& state) {
    std::vector<int> pays(20);
    DrawAndScore(state, BenchLayout::Lines20, "lines plain",
                 [&](BenchStage& s) { return NaiveLines(s.Hub(), s.Hub().pResultSymbol, pays); });
}

void BM_DrawOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    Run(state, "draw only", [&] {
        s.Gen().Gen_First();
        benchmark::DoNotOptimize(s.Hub().pReelFirst[0][0]);
    });
}

void BM_StripOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    Run(state, "strip only", [&] {
        s.Gen().Gen_Second();
        benchmark::DoNotOptimize(s.Hub().ReelSecond()[0][0]); // drawn, as the reels read it
    });
}

// 256 scored grids of the stage, for the evaluators alone.
std::vector<Grid> Grids(BenchStage& s) {
    std::vector<Grid> grids;
    for (int i = 0; i < 256; ++i) {
        s.Gen().Gen_First();
        Hit::SetResultHitArray(s.Hub());
        grids.push_back(s.Hub().pResultSymbol);
    }
    return grids;
}

void BM_Lines_ScoreOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    s.Hit().Destroy();
    const auto grids = Grids(s);
    std::size_t i = 0;
    Run(state, "lines trace only", [&] {
        s.Hit().Trace(grids[i++ & 255]);
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

// The same grids through the prefix-tree walk, the way lines past 64 are scored.
void BM_Lines_TreeOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    s.Hit().Destroy();
    const auto grids = Grids(s);
    auto* lines = dynamic_cast<Hit_Line*>(&s.Hit());
    if (!lines) {
        state.SkipWithError("the 20-line stage has no line evaluator");
        return;
    }
    lines->UsePairs(false);
    std::size_t i = 0;
    Run(state, "lines tree only", [&] {
        s.Hit().Trace(grids[i++ & 255]);
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

void BM_Lines_PlainLoopOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Lines20, kSeed);
    const auto grids = Grids(s);
    std::vector<int> pays(20);
    std::size_t i = 0;
    Run(state, "lines plain only", [&] { benchmark::DoNotOptimize(NaiveLines(s.Hub(), grids[i++ & 255], pays)); });
}

void BM_Ways_WholeStep(benchmark::State& state) {
    BenchStage s(BenchLayout::Ways243, kSeed);
    Run(state, "ways step", [&] {
        s.Step();
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

void BM_Ways_DrawAndScore(benchmark::State& state) {
    DrawAndScore(state, BenchLayout::Ways243, "ways scored", [](BenchStage& s) {
        s.Hit().Trace(s.Hub().pResultSymbol);
        return s.Hub().TotalPay();
    });
}

void BM_Ways_DrawAndPlainLoop(benchmark::State& state) {
    std::vector<int> pays(kSymbols);
    DrawAndScore(state, BenchLayout::Ways243, "ways plain",
                 [&](BenchStage& s) { return NaiveWays(s.Hub(), s.Hub().pResultSymbol, pays); });
}

void BM_Ways_ScoreOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Ways243, kSeed);
    s.Hit().Destroy();
    const auto grids = Grids(s);
    std::size_t i = 0;
    Run(state, "ways trace only", [&] {
        s.Hit().Trace(grids[i++ & 255]);
        benchmark::DoNotOptimize(s.Hub().TotalPay());
    });
}

void BM_Ways_PlainLoopOnly(benchmark::State& state) {
    BenchStage s(BenchLayout::Ways243, kSeed);
    const auto grids = Grids(s);
    std::vector<int> pays(kSymbols);
    std::size_t i = 0;
    Run(state, "ways plain only", [&] { benchmark::DoNotOptimize(NaiveWays(s.Hub(), grids[i++ & 255], pays)); });
}

std::string SimHome() {
    return (std::filesystem::temp_directory_path() / ("tarvo-bench-sim-" + std::to_string(::getpid()))).string();
}

// A simulated stage of the benchmarks, on a fixed seed.
Tarvo::Sim::SimOptions SimBenchOptions(int stage) {
    Tarvo::Sim::SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = stage;
    return o;
}

// A simulated stage entered on a worker's own store in memory, as the simulator's threads have it: a
// store on disk would time the disk's flushes, not the spin.
struct BenchSim {
    explicit BenchSim(const Tarvo::Sim::SimOptions& o) : sim(o) {}
    // False, with the benchmark skipped and told why, when the stage cannot be entered.
    bool Entered(benchmark::State& state) {
        auto entered = sim.Enter();
        if (!entered) state.SkipWithError(entered.error().c_str());
        return static_cast<bool>(entered);
    }
    platform::Preferences prefs{":memory:"};
    const platform::Preferences::ThreadScope ownStore{prefs};
    Tarvo::Sim::SimDriver sim;
};

// The simulator's whole spin on the shipped sample stage: bar, generator, evaluator, pay rule,
// steering, pools, the server's settlements and the free-spin and respin bookkeeping.
// Argument: the stage.
void BM_Sim_WholeSpin(benchmark::State& state) {
    const Tarvo::Sim::SimOptions o = SimBenchOptions(static_cast<int>(state.range(0)));
    BenchSim bench(o);
    if (!bench.Entered(state)) return;
    Tarvo::Sim::SimDriver& sim = bench.sim;
    Run(state, "sim spin " + std::to_string(o.stage), [&] { benchmark::DoNotOptimize(sim.Spin()); });
    state.counters["frames/spin"] = benchmark::Counter(static_cast<double>(sim.Frames()) /
                                                       static_cast<double>(state.iterations() + 1000));
}

// One frame of the simulated sample stage standing idle on its engine's own queue: what each frame a
// spin's cycle takes costs before any of the stage's work.
void BM_Sim_IdleFrame(benchmark::State& state) {
    BenchSim bench(SimBenchOptions(1300));
    if (!bench.Entered(state)) return;
    Tarvo::Sim::SimDriver& sim = bench.sim;
    for (int i = 0; i < 100; ++i) (void)sim.Spin();
    Run(state, "sim idle frame", [&] { engine::Engine::Current()->Step(); });
}
BENCHMARK(BM_Sim_IdleFrame);
BENCHMARK(BM_Kernel_Draw);
BENCHMARK(BM_Kernel_DrawAndLines);
BENCHMARK(BM_Kernel_DrawFromFullAndLines);
BENCHMARK(BM_Lines_WholeStep);
BENCHMARK(BM_Lines_DrawAndScore);
BENCHMARK(BM_Lines_DrawAndPlainLoop);
BENCHMARK(BM_Lines_ScoreOnly);
BENCHMARK(BM_Lines_TreeOnly);
BENCHMARK(BM_Lines_PlainLoopOnly);
BENCHMARK(BM_Ways_WholeStep);
BENCHMARK(BM_Ways_DrawAndScore);
BENCHMARK(BM_Ways_DrawAndPlainLoop);
BENCHMARK(BM_Ways_ScoreOnly);
BENCHMARK(BM_Ways_PlainLoopOnly);
BENCHMARK(BM_DrawOnly);
BENCHMARK(BM_StripOnly);
BENCHMARK(BM_V1_Lines_DrawAndScore);
BENCHMARK(BM_V1_Lines_WholeStep);
BENCHMARK(BM_V1_DrawOnly);
BENCHMARK(BM_V1_Lines_ScoreOnly);
BENCHMARK(BM_Sim_WholeSpin)->Arg(1300)->Arg(900)->Arg(1000);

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
    // --no-scaling leaves out the simulator's scaling runs (they take a while, and mean nothing when pinned).
    bool scaling = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-scaling") {
            scaling = false;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    Tarvo::Sim::PrepareSim(SimHome());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto has = [](const char* k) { return gNsPerSpin.count(k) && gNsPerSpin[k] > 0; };
    // Time of `a` as a multiple of the time of `b`; the target, when there is one, is the most it may be.
    auto times = [&](const char* a, const char* b, double target) {
        if (!has(a) || !has(b)) return;
        const double r = gNsPerSpin[a] / gNsPerSpin[b];
        std::printf("%-17s %8.1f ns = %5.2fx %-17s %8.1f ns", a, gNsPerSpin[a], r, b, gNsPerSpin[b]);
        if (target > 0) std::printf("   target <= %.2fx: %s", target, r <= target ? "met" : "MISSED");
        std::printf("\n");
    };
    // Speed of `a` as a multiple of the speed of `b`; the target is the least it may be.
    auto faster = [&](const char* a, const char* b, double target) {
        if (!has(a) || !has(b)) return;
        const double r = gNsPerSpin[b] / gNsPerSpin[a];
        std::printf("%-17s %8.1f ns is %5.2fx as fast as %-17s %8.1f ns   target >= %.2fx: %s\n", a, gNsPerSpin[a], r,
                    b, gNsPerSpin[b], target, r >= target ? "met" : "MISSED");
    };
    std::printf("\nper spin, thread CPU time, as a multiple of the reference kernel of this run:\n");
    times("kernel lines", "kernel draw", 0);
    times("draw only", "kernel draw", 0);
    times("lines scored", "kernel lines", 1.2);
    times("lines plain", "kernel lines", 0);
    times("lines step", "kernel lines", 1.5);
    times("strip only", "kernel draw", 0);
    times("ways scored", "kernel lines", 0);
    times("kernel v1 lines", "kernel lines", 0);
    times("v1 lines scored", "kernel v1 lines", 1.2);
    times("v1 lines scored", "lines scored", 1.1);
    times("v1 lines step", "lines step", 0);
    times("v1 draw only", "draw only", 0);
    times("v1 trace only", "lines trace only", 0);
    times("ways step", "kernel lines", 0);
    faster("lines trace only", "lines plain only", 1.0);
    faster("lines trace only", "lines tree only", 0);
    faster("ways trace only", "ways plain only", 1.3);
    faster("ways scored", "ways plain", 0);
    if (has("sim spin 1300") && has("lines step"))
        std::printf("sim spin %.1f ns (%.0f spins/s on one core), the generator step alone %.1f ns: %.1fx\n",
                    gNsPerSpin["sim spin 1300"], 1e9 / gNsPerSpin["sim spin 1300"], gNsPerSpin["lines step"],
                    gNsPerSpin["sim spin 1300"] / gNsPerSpin["lines step"]);
    if (scaling) SimScaling();
    platform::Preferences::SetCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(SimHome(), ec);
    return 0;
}
