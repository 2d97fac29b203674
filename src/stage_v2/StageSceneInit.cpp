#include "stage_v2/StageSceneInit.h"

#include <memory>

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/hub/StageStartUp.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit_All.h"
#include "stage_v2/generation/hit/Hit_Classic.h"
#include "stage_v2/generation/hit/Hit_ClassicOneSlotReel.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene_v2 {

using Play::Gen_Std;
using Play::Hit_All;
using Play::Hit_Classic;
using Play::Hit_ClassicOneSlotReel;
using Play::Hit_Line;

namespace {

std::unique_ptr<Lib::IHit> MakeHit(EnumActorHit kind, StageSceneData& sd) {
    switch (kind) {
    case EnumActorHit::Hit_Line: return std::make_unique<Hit_Line>(sd);
    case EnumActorHit::Hit_All: return std::make_unique<Hit_All>(sd);
    case EnumActorHit::Hit_Classic: return std::make_unique<Hit_Classic>(sd);
    case EnumActorHit::Hit_9Reels: return std::make_unique<Hit_ClassicOneSlotReel>(sd);
    case EnumActorHit::None: break;
    }
    return nullptr;
}

} // namespace

void StageSceneInit::Start() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (!gData || !sData) return;
    Step2();
    if (!bErr) Step3();
}

void StageSceneInit::Step2() {
    // A model that cannot work goes no further: no generator, no draw, no spin bar to take a stake.
    if (!StageKernel::StartUpStep2(*sData, *gData)) bErr = true;
}

void StageSceneInit::Step3() {
    StageKernel::StartUpStep3(
        *sData,
        [this] {
            // Whatever kind the scene names, the stage draws with the standard generator.
            auto gen = std::make_unique<Gen_Std>(*sData);
            gen->genType = genType;
            return gen;
        },
        [this] { return MakeHit(hitType, *sData); },
        [this](IEffectPlay& part) {
            part.Init();
            part.SetHitType(hitType);
        },
        plot.get());
}

// The start-up builds the generator and the evaluator, so it registers here, above both.
void RegisterStageSceneInit(engine::ComponentRegistry& r) {
    r.Register<StageSceneInit>("StageSceneInit", [](engine::ComponentBuilder<StageSceneInit>& b) {
        b.Field("bErr", &StageSceneInit::bErr)
            .Field("canvas", &StageSceneInit::canvas)
            .Field("plot", &StageSceneInit::plot)
            .Field("genType", &StageSceneInit::genType)
            .Field("hitType", &StageSceneInit::hitType);
    });
}

} // namespace Tarvo::StageScene_v2
