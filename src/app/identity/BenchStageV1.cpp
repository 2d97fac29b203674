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
constexpr int kSymbols = BenchStage::kSymbols, kWild = BenchStage::kWild, kScatter = BenchStage::kScatter;
} // namespace

BenchStageV1::BenchStageV1(std::int32_t seed) : rnd_(seed) {
    engine::Log::SetEcho(false);
    sd_ = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
    // The hub brings up the global store, which installs a generator seeded from the clock: ours replaces it.
    Lib::SetSharedRandom(engine_, &rnd_);
    StageSceneData& sd = *sd_;
    auto& sym = sd.jsonRule_Symbol;
    sym.wildId = {kWild};
    sym.scatterId = kScatter;
    for (int i = 0; i < kSymbols; ++i) {
        SymbolRule r;
        r.id = i;
        r.extraId = {i};
        sym.symbols.push_back(r);
    }
    const int top[kSymbols] = {5, 5, 8, 8, 10, 15, 20, 50, 100, 0};
    for (int i = 0; i < kSymbols; ++i) {
        Lib::IntArray2D row;
        row.col = std::vector<int>{0, 0, 0, top[i] / 5, top[i] / 2, top[i]};
        sd.jsonRule_Pay.payNS.symbol.push_back(row);
    }
    for (RuleItem* item : {&sd.jsonRule_Engine.rule.ns, &sd.jsonRule_Engine.rule.fs}) {
        item->reel.top = 1;
        item->reel.bottom = 1;
        item->reel.stripSlotCnt = {3, 3, 3, 3, 3};
        item->reel.slotCnt = {20, 22, 24, 26, 28};
        item->symbol.flag.wildPay = 1;
    }
    sd.reelCount = 5;
    sd.baseRule = &sd.jsonRule_Engine.rule.ns;
    sd.payRule = &sd.jsonRule_Pay.payNS;
    const std::vector<std::vector<int>> lines = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                                                 {2, 1, 0, 1, 2}, {0, 0, 1, 0, 0}, {2, 2, 1, 2, 2}, {1, 2, 2, 2, 1},
                                                 {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1}, {1, 2, 1, 2, 1}, {0, 1, 0, 1, 0},
                                                 {2, 1, 2, 1, 2}, {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 1, 1, 1, 0},
                                                 {2, 1, 1, 1, 2}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0}};
    for (const auto& l : lines) {
        Lib::IntArray2D row;
        row.col = l;
        sd.jsonRule_Line.lineNS.push_back(row);
    }
    sd.lineCount = 20;
    sd.betPerLine = 1;
    sd.maxSerialNoFS = 150;
    sd.maxSerialNoHit = 6;
    sd.maxFSPer = {0.01f};
    sd.forceFs = {150};
    sd.forceFsRange = {20};
    sd.forceHit = {6};
    sd.forceHitRange = {2};
    sd.forceHitSymbols = {0, 1, 2};
    sd.genLookUp = {0};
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
