/*
 * Keeps two per-engine slots: one picks the generator for shared draws, the other the source of
 * short-lived seeds. They are independent, so installing a generator does not make the seeds
 * repeatable. The overloads without an engine argument forward to the current engine.
 */
#include "core/base/SharedRandom.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {

namespace {

struct SharedRandomSlot : engine::EngineSystem {
    engine::SysRandom own; // seeded from the clock
    engine::SysRandom* installed = nullptr;
};

struct SeedSourceSlot : engine::EngineSystem {
    std::optional<engine::SysRandom> seeds; // empty: the clock's millisecond
};

int ClockMillisecond() {
    // The remainder keeps the sign of a time before the epoch: -1 becomes 999.
    const auto ms = engine::Clock::UtcNowMs() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

} // namespace

engine::SysRandom& SharedRandom(engine::Engine& engine) {
    SharedRandomSlot& slot = engine.System<SharedRandomSlot>();
    return slot.installed ? *slot.installed : slot.own;
}

engine::SysRandom& SharedRandom() {
    if (engine::Engine* e = engine::Engine::Current()) return SharedRandom(*e);
    static engine::SysRandom noEngine;
    return noEngine;
}

void SetSharedRandom(engine::Engine& engine, engine::SysRandom* rnd) {
    engine.System<SharedRandomSlot>().installed = rnd;
}

void SetSharedRandom(engine::SysRandom* rnd) {
    if (engine::Engine* e = engine::Engine::Current()) {
        // Clearing with null when no engine runs passes silently, since nothing is installed.
        SetSharedRandom(*e, rnd);
    } else if (rnd) {
        engine::Log::Error("SetSharedRandom: no engine is running to install the generator on");
    }
}

int SeedMillisecond() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return ClockMillisecond();
    SeedSourceSlot& slot = e->System<SeedSourceSlot>();
    // Each call advances the seeded source, so replay depends on the order of calls.
    return slot.seeds ? slot.seeds->Next(1000) : ClockMillisecond();
}

void SetSeedSource(engine::Engine& engine, std::optional<std::int32_t> seed) {
    SeedSourceSlot& slot = engine.System<SeedSourceSlot>();
    // Setting the same seed again restarts its sequence.
    if (seed) slot.seeds.emplace(*seed);
    else slot.seeds.reset();
}

} // namespace Tarvo::Lib
