#include "app/identity/BenchStage.h"

#include <vector>

#include "core/base/SharedRandom.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit_All.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::Identity {

using namespace Tarvo::StageScene_v2;
using namespace Tarvo::StageScene_v2::Play;

namespace {
// A presented spin lasts about 127 frames of 1/60 s.
constexpr int kSpinMilliseconds = 2117;
} // namespace

BenchStage::BenchStage(BenchLayout layout, std::int32_t seed) : layout_(layout), rnd_(seed) {
    engine::Log::SetEcho(false);
    sd_ = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    // The hub brings up the global store, which installs a generator seeded from the clock: ours replaces it.
    Lib::SetSharedRandom(engine_, &rnd_);
    StageSceneData& sd = *sd_;
    const bool ways = layout == BenchLayout::Ways243;
    SetBenchRules(sd, ways);
    const std::vector<int> weights = {30, 30, 25, 25, 20, 15, 10, 6, 4, 3};
    std::vector<std::vector<int>> table(5, weights);
    auto& counts = sd.jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
    for (int r = 0; r < 5; ++r) {
        Lib::IntArray2D row;
        row.col = weights;
        counts.push_back(row);
    }
    sd.RebuildNsTables({std::make_shared<std::vector<IntRow>>(table)});
    sd.ChangeGentable(0);

    std::unique_ptr<HitBase> hit;
    if (ways) hit = std::make_unique<Hit_All>(sd);
    else hit = std::make_unique<Hit_Line>(sd);
    hit->Init();
    hit_ = hit.get();
    sd.hit = std::move(hit);
    GenRandom sources;
    sources.shared = &rnd_;
    sources.engineRnd = &engine_.random();
    sources.utcMillisecond = [this] { return millisecond_; };
    gen_ = std::make_unique<Gen_Std>(sd, std::move(sources));
    gen_->Init();
}

BenchStage::~BenchStage() {
    gen_.reset();
    Lib::SetSharedRandom(engine_, nullptr);
}

void BenchStage::Step() {
    millisecond_ = (millisecond_ + kSpinMilliseconds) % 1000;
    ++sd_->totalSpinCount;
    gen_->EvGn_Gen();
}

} // namespace Tarvo::Identity
