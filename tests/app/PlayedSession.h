#pragma once
// A played session of a sample stage for the agreement checks: the shipped data, a fresh home, a seed,
// and the virtual clock at noon of a fixed day, so that a run repeats.

#include <cstdint>
#include <filesystem>

#include "app/harness/StageSession.h"
#include "engine/base/Clock.h"

namespace Tarvo::Sim::testing {

[[nodiscard]] inline StageScene_v2::StageSessionOptions
PlayedSessionOptions(int stage, const std::filesystem::path& home, std::int32_t seed, int day = 27) {
    StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = home.string();
    o.seed = seed;
    o.stage = stage;
    o.clockUtcMs = engine::Clock::ToUnixMs(engine::DateTime{.year = 2026, .month = 12, .day = day, .hour = 12});
    return o;
}

} // namespace Tarvo::Sim::testing
