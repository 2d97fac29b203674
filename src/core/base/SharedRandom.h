#pragma once
// The game's shared random generator: result draws, jackpots, plots and count bags that have no generator
// of their own draw from it. Each engine has its own: the global store installs its generator on its
// engine when it comes up; until then (and in tests that install none) the engine's own, seeded from the
// clock, serves. With no engine running, a process-wide one seeded from the clock serves. Main thread only.

#include <cstdint>
#include <optional>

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

// The seed of a short-lived generator (a shuffle, a forced draw, a plot's or a count-up's own draws),
// 0 to 999: the clock's millisecond, or, on an engine given a run's seed, the next draw of a source
// seeded from it, so a seeded run replays however long its web requests took.
[[nodiscard]] int SeedMillisecond();
// From now on the engine's seeds derive from `seed`; nullopt: from the clock again.
void SetSeedSource(engine::Engine& engine, std::optional<std::int32_t> seed);

} // namespace Tarvo::Lib
