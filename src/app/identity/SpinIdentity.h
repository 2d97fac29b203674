#pragma once
// The identity of the spin math: per spin, a digest of what the draw leaves behind (the windows and hit
// windows, the strips and their lengths, the scored grid, the pays, the hit flags, the steering counters,
// the urns, and the next value of the shared and the engine's generators), folded over a seeded run of
// the sample stage or a benchmark stage. A faster draw must leave every digest as it was: the same draws
// in the same order give the same run digest, and one draw more, less or different changes it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/base/Result.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace engine {
class SysRandom;
class Random;
} // namespace engine

namespace Tarvo::Identity {

// V1Lines20: the 20-line benchmark stage on an engine-v1 hub and generator; V1Jackpot and V1MultiBonus:
// the engine-v1 sample stages 400 and 500 through the simulator.
enum class IdentityStage { Sample, Lines20, Ways243, V1Lines20, V1Jackpot, V1MultiBonus };

[[nodiscard]] const char* StageName(IdentityStage stage);

struct IdentityOptions {
    IdentityStage stage = IdentityStage::Lines20;
    std::int64_t spins = 1000;
    std::int32_t seed = 1;
    // The shipped data (the sample stages only); their runs also need PrepareSim once per process.
    std::string dataDir;
    // Called before spin `k` (from 0) and after it, before its digest is taken: tests disturb a run here
    // (the engine-v2 runs).
    std::function<void(std::int64_t k, StageScene_v2::StageSceneData&)> beforeSpin, beforeDigest;
    // Each spin's own digest as it is taken: to find the first spin where two runs part.
    std::function<void(std::int64_t k, std::uint64_t digest)> onSpin;
};

struct IdentityRun {
    std::uint64_t digest = 0; // every spin's digest folded in order
    std::int64_t spins = 0;
};

[[nodiscard]] engine::Result<IdentityRun> RunIdentity(const IdentityOptions& options);

// The digest of the hub as a spin left it, with the generators' next values (each read from a copy).
[[nodiscard]] std::uint64_t HubDigest(StageScene_v2::StageSceneData& sd, const engine::SysRandom& shared,
                                      const engine::Random& engineRandom);

// The same of an engine-v1 hub.
[[nodiscard]] std::uint64_t HubDigestV1(StageScene::StageSceneData& sd, const engine::SysRandom& shared,
                                        const engine::Random& engineRandom);

// The run digests the math is held to.
struct StoredDigest {
    IdentityStage stage;
    std::int64_t spins;
    std::int32_t seed;
    std::uint64_t digest;
};
[[nodiscard]] std::span<const StoredDigest> StoredDigests();

} // namespace Tarvo::Identity
