#pragma once
// The game's shared random generator: result draws, jackpots, plots and count bags that have no generator
// of their own draw from it. The global store installs its own when it comes up; until then (and in
// tests that install none) a generator seeded from the clock serves. Main thread only.

#include "engine/base/Random.h"

namespace Tarvo::Lib {

[[nodiscard]] engine::SysRandom& SharedRandom();

// Borrows `rnd` until replaced; it must outlive its use. nullptr puts the built-in generator back.
void SetSharedRandom(engine::SysRandom* rnd);

} // namespace Tarvo::Lib
