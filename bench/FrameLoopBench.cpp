// Frame loop figures: time per frame and heap allocations per frame for a busy scene.
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include "BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

struct Waiter : Component {};

Routine WaitLoop(float seconds) {
    for (;;) co_await WaitForSeconds(seconds);
}

void Populate(int updaters, int routines) {
    for (int i = 0; i < updaters; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    auto* host = GameObject::Create("routines")->AddComponent<Waiter>();
    for (int i = 0; i < routines; ++i) host->StartCoroutine(WaitLoop(0.5f + 0.001f * static_cast<float>(i)));
}

void BM_FrameUpdaters(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Populate(static_cast<int>(state.range(0)), 0);
    e.RunFrames(2);
    const long before = BenchAllocations();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameUpdaters)->Arg(1000);

void BM_FrameRoutinesWaitingOnSeconds(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Populate(0, static_cast<int>(state.range(0)));
    e.RunFrames(2);
    const long before = BenchAllocations();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameRoutinesWaitingOnSeconds)->Arg(1000);

void BM_FrameBoth(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Populate(1000, 1000);
    e.RunFrames(2);
    const long before = BenchAllocations();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameBoth);

// A 5-reel stage on screen: 200 symbol cells with sprites, the reels scrolling by tweens, a few dozen
// highlight tweens and a dozen animators.
void BM_FrameStagePresentation(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    auto parsed = AnimatorController::Parse(R"({"name": "Hit", "defaultState": "idle",
        "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "hit", "length": 0.5}],
        "transitions": [{"from": "idle", "to": "hit", "exitTime": 1}, {"from": "hit", "to": "idle", "exitTime": 1}]})",
                                            "bench");
    Sprite symbol;
    symbol.name = "seven";
    symbol.rect = {0, 0, 128, 128};
    for (int reel = 0; reel < 5; ++reel) {
        auto* strip = GameObject::Create("Reel" + std::to_string(reel));
        Tweens::LocalMoveY(strip->transform(), -1280, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
        for (int cell = 0; cell < 40; ++cell) {
            auto* go = GameObject::Create("Slot" + std::to_string(cell), strip);
            go->transform()->SetLocalPosition({static_cast<float>(reel) * 2.0f, static_cast<float>(cell) * 1.28f, 0});
            go->AddComponent<SpriteRenderer>()->SetSprite(symbol);
            if (cell % 7 == 0) Tweens::Scale(go->transform(), 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
            if (cell % 17 == 0) go->AddComponent<Animator>()->SetController(parsed.controller);
        }
    }
    e.RunFrames(2);
    const long before = BenchAllocations();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(BenchAllocations() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameStagePresentation);

} // namespace

BENCHMARK_MAIN();
