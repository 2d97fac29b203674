// Frame loop figures: time per frame and heap allocations per frame for a busy scene.
#include "engine/Engine.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    const long before = gAllocations.load();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameUpdaters)->Arg(1000);

void BM_FrameRoutinesWaitingOnSeconds(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Populate(0, static_cast<int>(state.range(0)));
    e.RunFrames(2);
    const long before = gAllocations.load();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameRoutinesWaitingOnSeconds)->Arg(1000);

void BM_FrameBoth(benchmark::State& state) {
    Log::SetEcho(false);
    Engine e;
    Populate(1000, 1000);
    e.RunFrames(2);
    const long before = gAllocations.load();
    for (auto _ : state) e.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameBoth);

} // namespace

BENCHMARK_MAIN();
