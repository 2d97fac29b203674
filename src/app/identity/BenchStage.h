#pragma once
// The benchmark stages of the spin math: 5 reels of 3 visible rows with a hidden cell above and below, ten
// symbols (0 to 7 plain, 8 wild, 9 scatter), strips of 20 to 28 cells, scored on 20 paylines or on 243
// ways, with the normal-spin steering of a stage (forced free spins, the minimum hit after a losing run).
// Each has an engine of its own and draws from a generator of its own seed; the millisecond that seeds
// the forced placements moves by a presented spin's length with every step, so a seed repeats its draws.
//
// Made, stepped and destroyed on one thread.

#include <cstdint>
#include <memory>

#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
namespace Play {
class Gen_Std;
class HitBase;
} // namespace Play
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Identity {

enum class BenchLayout { Lines20, Ways243 };

class BenchStage {
public:
    static constexpr int kSymbols = 10, kWild = 8, kScatter = 9;

    BenchStage(BenchLayout layout, std::int32_t seed);
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    // One generator step as the stage makes it: the draw, its scoring, the steering and the strips.
    void Step();

    [[nodiscard]] StageScene_v2::StageSceneData& Hub() { return *sd_; }
    [[nodiscard]] StageScene_v2::Play::Gen_Std& Gen() { return *gen_; }
    // The hub's evaluator, listening on the bus.
    [[nodiscard]] StageScene_v2::Play::HitBase& Hit() { return *hit_; }
    [[nodiscard]] engine::SysRandom& Random() { return rnd_; }
    [[nodiscard]] engine::Engine& Engine() { return engine_; }
    [[nodiscard]] BenchLayout Layout() const { return layout_; }

private:
    BenchLayout layout_;
    engine::Engine engine_;
    engine::SysRandom rnd_;
    int millisecond_ = 0;
    StageScene_v2::StageSceneData* sd_ = nullptr;
    StageScene_v2::Play::HitBase* hit_ = nullptr; // held by the hub
    std::unique_ptr<StageScene_v2::Play::Gen_Std> gen_;
};

} // namespace Tarvo::Identity
