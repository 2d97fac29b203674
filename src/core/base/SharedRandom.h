#pragma once
// The game's shared random generator: result draws, jackpots, plots and count bags that have no generator
// of their own draw from it. Each engine has its own: the global store installs its generator on its
// engine when it comes up; until then (and in tests that install none) the engine's own, seeded from the
// clock, serves. With no engine running, a process-wide one seeded from the clock serves. Main thread only.

#include "engine/base/Random.h"

namespace engine {
class Engine;
} // namespace engine

namespace Tarvo::Lib {

// The current engine's generator.
[[nodiscard]] engine::SysRandom& SharedRandom();
[[nodiscard]] engine::SysRandom& SharedRandom(engine::Engine& engine);

// Borrows `rnd` for that engine until replaced; it must outlive its use. nullptr puts the engine's own
// generator back.
void SetSharedRandom(engine::Engine& engine, engine::SysRandom* rnd);
// On the current engine; with none, there is nothing to install on and the call is refused.
void SetSharedRandom(engine::SysRandom* rnd);

} // namespace Tarvo::Lib
