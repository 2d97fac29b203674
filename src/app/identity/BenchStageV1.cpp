#include "app/identity/BenchStageV1.h"

#include <vector>

#include "app/identity/BenchStage.h"
#include "core/base/SharedRandom.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/GenTables.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"
#include "stage_v1/generation/hit/Hit_Line.h"

namespace Tarvo::Identity {

using namespace Tarvo::StageScene;
using namespace Tarvo::StageScene::Play;

namespace {
// A presented spin lasts about 127 frames of 1/60 s.
constexpr int kSpinMilliseconds = 2117;
} // namespace

BenchStageV1::BenchStageV1(std::int32_t seed) : rnd_(seed) {
    engine::Log::SetEcho(false);
    sd_ = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    // The hub brings up the global store, which installs a generator seeded from the clock: ours replaces it.
    Lib::SetSharedRandom(engine_, &rnd_);
    StageSceneData& sd = *sd_;
    SetBenchRules(sd, false);
    sd.resultScatter.assign(5, {});
    // One level's tables, the same in both modes; the live urns start empty and every draw fills them.
    const std::vector<int> weights = {30, 30, 25, 25, 20, 15, 10, 6, 4, 3};
    auto table = std::make_shared<std::vector<StageKernel::IntRow>>(5, weights);
    auto list = std::make_shared<std::vector<StageKernel::IntRow>>(5, StageKernel::GenTables::Expand(weights));
    auto div = std::make_shared<StageKernel::IntRow>(5, StageKernel::GenTables::Total(weights));
    sd.currentGenTable = sd.fsGenTable = table;
    sd.arrSymbolListFirstNS = sd.arrSymbolListFirstFS = sd.arrSymbolListSecondNS = sd.arrSymbolListSecondFS = list;
    sd.arrDivFirstNS = sd.arrDivFirstFS = sd.arrDivSecondNS = sd.arrDivSecondFS = div;
    sd.genDivFirst = std::make_shared<StageKernel::IntRow>(5, 0);
    sd.genSymbolListFirst = std::make_shared<std::vector<StageKernel::IntRow>>(5,
                                                                               StageKernel::IntRow(weights.size(), 0));
    for (int r = 0; r < 5; ++r) {
        Lib::IntArray2D row;
        row.col = weights;
        sd.jsonRule_Engine.rule.ns.gen.firstSymbolCnt.push_back(row);
    }

    auto hit = std::make_unique<Hit_Line>(sd);
    hit->Init();
    hit_ = hit.get();
    sd.hit = std::move(hit);
    StageKernel::GenRandom sources;
    sources.shared = &rnd_;
    sources.engineRnd = &engine_.random();
    sources.utcMillisecond = [this] { return millisecond_; };
    gen_ = std::make_unique<Gen_Std>(sd, std::move(sources));
    gen_->Init();
}

BenchStageV1::~BenchStageV1() {
    gen_.reset();
    Lib::SetSharedRandom(engine_, nullptr);
}

void BenchStageV1::Step() {
    millisecond_ = (millisecond_ + kSpinMilliseconds) % 1000;
    ++sd_->totalSpinCount;
    gen_->EvGn_Gen();
}

} // namespace Tarvo::Identity
