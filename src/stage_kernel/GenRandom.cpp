/*
 * Resolves each random source to the injected one or the game's own, and lends out the engine's
 * generator for a reseeded stretch that ends with its old state.
 */
#include "stage_kernel/GenRandom.h"

#include "core/base/SharedRandom.h"
#include "engine/base/Clock.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageKernel {

engine::SysRandom& GenRandom::Shared() const { return shared ? *shared : Lib::SharedRandom(); }

engine::Random& GenRandom::Engine() const { return engineRnd ? *engineRnd : engine::Engine::Get().random(); }

int GenRandom::Millisecond() const {
    if (utcMillisecond) return utcMillisecond();
    return Lib::SeedMillisecond();
}

EngineRandomScope::EngineRandomScope(const GenRandom& sources)
    : rnd_(sources.Engine()), saved_(sources.Engine().GetState()) {
    rnd_.InitState(sources.Millisecond());
}

EngineRandomScope::~EngineRandomScope() { Restore(); }

void EngineRandomScope::Restore() {
    // Without this check the destructor would also rewind draws made after an early Restore.
    if (restored_) return;
    restored_ = true;
    rnd_.SetState(saved_);
}

} // namespace Tarvo::StageKernel
