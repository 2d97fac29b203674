#pragma once
// A draw that leaves the engine's shared generator as it found it: its state is kept, it is seeded with
// the millisecond of the current UTC time (a seeded run's own seed source instead), one number is drawn
// and the kept state is put back. Forced picks and versus hands draw this way so the stage's result draws
// see no change; two draws in the same millisecond give the same number.

#include <cstdint>

#include "core/base/SharedRandom.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageKernel::PickBonus {

inline int UtcMillisecond() { return Lib::SeedMillisecond(); }

// [min, max): min when max <= min.
inline int AsideDraw(int min, int max) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return min;
    engine::Random& shared = e->random();
    const engine::Random::State kept = shared.GetState();
    shared.InitState(UtcMillisecond());
    const int v = shared.Range(min, max);
    shared.SetState(kept);
    return v;
}

} // namespace Tarvo::StageKernel::PickBonus
