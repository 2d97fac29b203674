#include "app/identity/SpinIdentity.h"

#include <vector>

#include "app/SimDriver.h"
#include "app/SimDriverV1.h"
#include "app/identity/BenchStage.h"
#include "app/identity/BenchStageV1.h"
#include "core/base/SharedRandom.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::Identity {

using StageScene_v2::StageSceneData;

namespace {

// Each step is a bijection of the running value, so one word that differs always carries through.
class Digest {
public:
    void Add(std::uint64_t v) {
        h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void Add(const std::vector<int>& row) {
        Add(row.size());
        for (int v : row) Add(static_cast<std::uint32_t>(v));
    }
    void Add(const std::vector<std::vector<int>>& grid) {
        Add(grid.size());
        for (const auto& row : grid) Add(row);
    }
    template <class Ref>
    void AddRef(const Ref& ref) {
        Add(ref ? 1u : 0u);
        if (ref) Add(*ref);
    }
    [[nodiscard]] std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
};

std::uint64_t Fold(std::uint64_t run, std::uint64_t spin) {
    Digest d;
    d.Add(run);
    d.Add(spin);
    return d.Value();
}

// A spin of a sample stage: the hub's digest with the simulator's record of the spin and the coins after it.
std::uint64_t SpinDigest(std::uint64_t hub, const Sim::SimSpin& spin, std::int64_t coins) {
    Digest d;
    d.Add(hub);
    d.Add(static_cast<std::uint64_t>(spin.kind));
    d.Add(static_cast<std::uint64_t>(spin.stake));
    d.Add(static_cast<std::uint64_t>(spin.win));
    d.Add(static_cast<std::uint64_t>(spin.level));
    d.Add(static_cast<std::uint64_t>(spin.fsStarted));
    d.Add(static_cast<std::uint64_t>(spin.fsAdded));
    d.Add(spin.respinNext ? 1u : 0u);
    d.Add(static_cast<std::uint64_t>(coins));
    return d.Value();
}

// A sample stage through the simulator: the whole spin with the pay rule, the steering, the pools, the
// features and their bonus games, with its record of the spin. `hooks` runs the options' calls on the hub.
template <class Driver, class HubOf, class Hooks>
engine::Result<IdentityRun> RunSampleOf(const IdentityOptions& o, int stage, HubOf hubDigest, Hooks hooks) {
    // A store of its own in memory: the run starts from a new player whatever the disk holds.
    platform::Preferences prefs(":memory:");
    const platform::Preferences::ThreadScope ownStore(prefs);
    Sim::SimOptions so;
    so.dataDir = o.dataDir;
    so.seed = o.seed;
    so.stage = stage;
    Driver sim(so);
    if (auto entered = sim.Enter(); !entered) return engine::Error{entered.error()};
    IdentityRun run;
    for (std::int64_t k = 0; k < o.spins; ++k) {
        auto& sd = *sim.Hub();
        hooks(k, sd, true);
        auto spin = sim.Spin();
        if (!spin) return engine::Error{"spin " + std::to_string(k + 1) + ": " + spin.error()};
        hooks(k, sd, false);
        const std::uint64_t d = SpinDigest(hubDigest(sd, Lib::SharedRandom(), engine::Engine::Get().random()), *spin,
                                           sim.Coins());
        if (o.onSpin) o.onSpin(k, d);
        run.digest = Fold(run.digest, d);
        ++run.spins;
    }
    if (sim.Errors() > 0) return engine::Error{"the stage reported errors: " + sim.FirstErrors().front()};
    return run;
}

engine::Result<IdentityRun> RunSample(const IdentityOptions& o) {
    return RunSampleOf<Sim::SimDriver>(o, 1300, HubDigest, [&o](std::int64_t k, StageSceneData& sd, bool before) {
        if (before && o.beforeSpin) o.beforeSpin(k, sd);
        if (!before && o.beforeDigest) o.beforeDigest(k, sd);
    });
}

// The engine-v1 sample stages, 400 (the progressive jackpot) and 500 (the multi bonus); the options'
// calls take an engine-v2 hub and are not made here.
engine::Result<IdentityRun> RunSampleV1(const IdentityOptions& o, int stage) {
    return RunSampleOf<Sim::SimDriverV1>(o, stage, HubDigestV1, [](std::int64_t, StageScene::StageSceneData&, bool) {});
}

engine::Result<IdentityRun> RunBench(const IdentityOptions& o) {
    BenchStage stage(o.stage == IdentityStage::Ways243 ? BenchLayout::Ways243 : BenchLayout::Lines20, o.seed);
    StageSceneData& sd = stage.Hub();
    IdentityRun run;
    for (std::int64_t k = 0; k < o.spins; ++k) {
        if (o.beforeSpin) o.beforeSpin(k, sd);
        stage.Step();
        if (o.beforeDigest) o.beforeDigest(k, sd);
        const std::uint64_t d = HubDigest(sd, stage.Random(), stage.Engine().random());
        if (o.onSpin) o.onSpin(k, d);
        run.digest = Fold(run.digest, d);
        ++run.spins;
    }
    return run;
}

// The engine-v1 benchmark stage: its steps digested as the v2 stages' are (the tests' disturbance hooks
// take a v2 hub and do not reach it).
engine::Result<IdentityRun> RunBenchV1(const IdentityOptions& o) {
    BenchStageV1 stage(o.seed);
    IdentityRun run;
    for (std::int64_t k = 0; k < o.spins; ++k) {
        stage.Step();
        const std::uint64_t d = HubDigestV1(stage.Hub(), stage.Random(), stage.Engine().random());
        if (o.onSpin) o.onSpin(k, d);
        run.digest = Fold(run.digest, d);
        ++run.spins;
    }
    return run;
}

template <class Hub>
void AddResult(Digest& d, Hub& sd, const std::vector<std::vector<int>>& strips) {
    d.Add(sd.pReelFirst);
    d.Add(sd.pReelFirstHit);
    d.Add(strips);
    d.Add(sd.pReelSlotCount);
    d.Add(sd.pResultSymbol);
    d.Add(sd.payList);
    d.Add(static_cast<std::uint64_t>(sd.hitState));
}

void AddGenerators(Digest& d, const engine::SysRandom& shared, const engine::Random& engineRandom) {
    engine::SysRandom next = shared;
    d.Add(static_cast<std::uint64_t>(next.Next()));
    const engine::Random::State e = engineRandom.GetState();
    d.Add((std::uint64_t{e.s0} << 32) | e.s1);
    d.Add((std::uint64_t{e.s2} << 32) | e.s3);
}

} // namespace

std::uint64_t HubDigestV1(StageScene::StageSceneData& sd, const engine::SysRandom& shared,
                          const engine::Random& engineRandom) {
    Digest d;
    AddResult(d, sd, sd.pReelSecond);
    for (std::int64_t v :
         {std::int64_t{sd.currentSerialNoFS}, std::int64_t{sd.currentSerialNoHit}, std::int64_t{sd.maxSerialNoFS},
          std::int64_t{sd.maxSerialNoHit}, std::int64_t{sd.fsGenCount}, std::int64_t{sd.totalSpinCount},
          std::int64_t{sd.forceFs2Cnt}, std::int64_t{sd.regenTryCnt}, std::int64_t{sd.htbmCnt},
          std::int64_t{sd.canceledPay}, std::int64_t{sd.bmuCoin}, std::int64_t{sd.TotalPay()}})
        d.Add(static_cast<std::uint64_t>(v));
    d.AddRef(sd.nsHitBaseCnt);
    d.AddRef(sd.genDivFirst);
    d.AddRef(sd.genSymbolListFirst);
    AddGenerators(d, shared, engineRandom);
    return d.Value();
}

const char* StageName(IdentityStage stage) {
    switch (stage) {
    case IdentityStage::Sample: return "sample";
    case IdentityStage::Lines20: return "lines20";
    case IdentityStage::Ways243: return "ways243";
    case IdentityStage::V1Lines20: return "v1lines20";
    case IdentityStage::V1Jackpot: return "v1jackpot";
    case IdentityStage::V1MultiBonus: return "v1multibonus";
    }
    return "?";
}

std::uint64_t HubDigest(StageSceneData& sd, const engine::SysRandom& shared, const engine::Random& engineRandom) {
    Digest d;
    d.Add(sd.pReelFirst);
    d.Add(sd.pReelFirstHit);
    d.Add(sd.ReelSecond());
    d.Add(sd.pReelSlotCount);
    d.Add(sd.pResultSymbol);
    d.Add(sd.payList);
    d.Add(static_cast<std::uint64_t>(sd.hitState));
    // The steering's counters.
    for (std::int64_t v : {std::int64_t{sd.currentSerialNoFS}, std::int64_t{sd.currentSerialNoHit},
                           std::int64_t{sd.maxSerialNoFS}, std::int64_t{sd.maxSerialNoHit}, std::int64_t{sd.fsGenCount},
                           std::int64_t{sd.totalSpinCount}, std::int64_t{sd.forceFs2Cnt},
                           std::int64_t{sd.forceFs2HitPerIdx}, std::int64_t{sd.regenTryCnt}, std::int64_t{sd.htbmCnt},
                           std::int64_t{sd.canceledPay}, std::int64_t{sd.hitcanceled}, std::int64_t{sd.bmuCoin},
                           static_cast<std::int64_t>(sd.zeroCancelUsed), static_cast<std::int64_t>(sd.zeroCancelWin)})
        d.Add(static_cast<std::uint64_t>(v));
    d.AddRef(sd.nsHitBaseCnt);
    // The urns: draws left and counts per reel.
    d.AddRef(sd.genDivFirst);
    d.AddRef(sd.genSymbolListFirst);
    engine::SysRandom next = shared;
    d.Add(static_cast<std::uint64_t>(next.Next()));
    const engine::Random::State e = engineRandom.GetState();
    d.Add((std::uint64_t{e.s0} << 32) | e.s1);
    d.Add((std::uint64_t{e.s2} << 32) | e.s3);
    return d.Value();
}

engine::Result<IdentityRun> RunIdentity(const IdentityOptions& options) {
    if (options.spins < 0) return engine::Error{"a run has no negative spin count"};
    if (options.stage == IdentityStage::Sample) return RunSample(options);
    if (options.stage == IdentityStage::V1Lines20) return RunBenchV1(options);
    if (options.stage == IdentityStage::V1Jackpot) return RunSampleV1(options, 400);
    if (options.stage == IdentityStage::V1MultiBonus) return RunSampleV1(options, 500);
    return RunBench(options);
}

std::span<const StoredDigest> StoredDigests() {
    // Short runs for the tests, the long ones for the benchmark; written by bench/spin_identity.
    static constexpr StoredDigest kStored[] = {
        {IdentityStage::Sample, 20000, 1, 0x7facc8a7ef1ec7ebull},
        {IdentityStage::Lines20, 20000, 1, 0xfad5cd57cde72511ull},
        {IdentityStage::Ways243, 20000, 1, 0x43aefb3ad0e64a1cull},
        {IdentityStage::V1Lines20, 20000, 1, 0xbb092b5e9e431fd7ull},
        // The engine-v1 sample stages cost some 40 and 90 µs a spin: their short runs are shorter.
        {IdentityStage::V1Jackpot, 2000, 1, 0xecef3a6f4ab6ccc1ull},
        {IdentityStage::V1MultiBonus, 2000, 1, 0x52d259bd591a852cull},
        {IdentityStage::Sample, 1000000, 1, 0x0d742fe0327d705full},
        {IdentityStage::Lines20, 1000000, 1, 0xe9680d303c9a644cull},
        {IdentityStage::Ways243, 1000000, 1, 0x4244524c83410dfcull},
        {IdentityStage::V1Lines20, 1000000, 1, 0x61d36e2726d45d62ull},
    };
    return kStored;
}

} // namespace Tarvo::Identity
