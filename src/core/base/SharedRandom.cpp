#include "core/base/SharedRandom.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {

namespace {

struct SharedRandomSlot : engine::EngineSystem {
    engine::SysRandom own; // seeded from the clock
    engine::SysRandom* installed = nullptr;
};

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
        SetSharedRandom(*e, rnd);
    } else if (rnd) {
        engine::Log::Error("SetSharedRandom: no engine is running to install the generator on");
    }
}

} // namespace Tarvo::Lib
