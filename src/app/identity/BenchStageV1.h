#pragma once
// The engine-v1 benchmark stage of the spin math: the 20-line stage of BenchStage (5 reels of 3 visible
// rows between a hidden cell above and below, symbols 0 to 7 plain, 8 wild, 9 scatter, the same weights,
// pays and paylines) on an engine-v1 hub, its generator and its payline evaluator, with the normal-spin
// steering of a stage. An engine of its own, a generator of its own seed, and a millisecond that moves by
// a presented spin's length with every step, so a seed repeats its draws.
//
// Made, stepped and destroyed on one thread.

#include <cstdint>
#include <memory>

#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageScene {
class StageSceneData;
namespace Play {
class Gen_Std;
class HitBase;
} // namespace Play
} // namespace Tarvo::StageScene

namespace Tarvo::Identity {

class BenchStageV1 {
public:
    explicit BenchStageV1(std::int32_t seed);
    ~BenchStageV1();
    BenchStageV1(const BenchStageV1&) = delete;
    BenchStageV1& operator=(const BenchStageV1&) = delete;

    // One generator step as the stage makes it: the draw, its scoring, the steering and the strips.
    void Step();

    [[nodiscard]] StageScene::StageSceneData& Hub() { return *sd_; }
    [[nodiscard]] StageScene::Play::Gen_Std& Gen() { return *gen_; }
    [[nodiscard]] StageScene::Play::HitBase& Hit() { return *hit_; }
    [[nodiscard]] engine::SysRandom& Random() { return rnd_; }
    [[nodiscard]] engine::Engine& Engine() { return engine_; }

private:
    engine::Engine engine_;
    engine::SysRandom rnd_;
    int millisecond_ = 0;
    StageScene::StageSceneData* sd_ = nullptr;
    StageScene::Play::HitBase* hit_ = nullptr; // held by the hub
    std::unique_ptr<StageScene::Play::Gen_Std> gen_;
};

} // namespace Tarvo::Identity
