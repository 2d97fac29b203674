// The sample stage's frame figures: CPU and heap allocations per presented spin (the tap to the end of its
// cycle, every frame at the fixed step, once the session's first spins are made), CPU per frame and heap allocations
// per frame while the reels spin.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include "BenchAllocations.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"

namespace {

using Tarvo::StageScene_v2::StageSession;
using Tarvo::StageScene_v2::StageSessionOptions;

StageSessionOptions Options(const char* name) {
    StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (std::filesystem::temp_directory_path() /
                 ("tarvo-bench-" + std::string(name) + "-" + std::to_string(::getpid())))
                    .string();
    o.seed = 7;
    o.stage = 1300; // the plain sample stage
    return o;
}

void BM_PresentedSpin(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const StageSessionOptions o = Options("spin");
    {
        StageSession s(o);
        if (auto entered = s.Enter(); !entered) {
            state.SkipWithError(entered.error().c_str());
            return;
        }
        // The first spins fill the pools, buffers and caches a played session keeps: the figures are
        // those of the spins after them.
        for (int i = 0; i < 20; ++i)
            if (auto r = s.Spin(); !r) {
                state.SkipWithError(r.error().c_str());
                return;
            }
        long frames = 0;
        const long before = BenchAllocations();
        for (auto _ : state) {
            auto r = s.Spin();
            if (!r) {
                state.SkipWithError(r.error().c_str());
                break;
            }
            frames += r->frames;
        }
        const auto spins = static_cast<double>(state.iterations());
        state.counters["frames/spin"] = benchmark::Counter(static_cast<double>(frames) / spins);
        state.counters["allocs/spin"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) / spins);
        state.SetLabel("goal: <= 0.25 ms CPU and <= 100 allocations a spin");
    }
    std::filesystem::remove_all(o.homeDir);
}
BENCHMARK(BM_PresentedSpin)->Unit(benchmark::kMillisecond);

void BM_FrameWhileReelsSpin(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const StageSessionOptions o = Options("frame");
    {
        StageSession s(o);
        if (auto entered = s.Enter(); !entered) {
            state.SkipWithError(entered.error().c_str());
            return;
        }
        engine::GameObject* groupObject = engine::GameObject::Find("ReelGroup");
        auto* group = groupObject ? groupObject->GetComponent<Tarvo::StageScene_v2::Play::ReelGroup_Std>() : nullptr;
        if (!group) {
            state.SkipWithError("no reel group");
            return;
        }
        // Starts a spin and runs to the frame its reels move.
        const auto startSpin = [&]() -> bool {
            auto r = s.Spin(); // the previous cycle to its end first
            if (!r) return false;
            s.Engine().input().TapObject("SpinBar/Spin");
            for (int k = 0; k < 120 && !group->isSpin; ++k) s.Engine().Step();
            return group->isSpin;
        };
        // A first spin warms every pool and buffer up.
        if (!startSpin()) {
            state.SkipWithError("the reels did not start");
            return;
        }
        long allocations = 0, frames = 0;
        for (auto _ : state) {
            if (!group->isSpin) {
                state.PauseTiming();
                const bool ok = startSpin();
                state.ResumeTiming();
                if (!ok) {
                    state.SkipWithError("the reels did not start");
                    break;
                }
            }
            const long before = BenchAllocations();
            s.Engine().Step();
            allocations += BenchAllocations() - before;
            ++frames;
        }
        state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                            static_cast<double>(std::max(frames, 1L)));
    }
    std::filesystem::remove_all(o.homeDir);
}
BENCHMARK(BM_FrameWhileReelsSpin)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
