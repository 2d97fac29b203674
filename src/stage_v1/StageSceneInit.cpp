#include "stage_v1/StageSceneInit.h"

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/hub/StageStartUp.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/gen/Gen_Std.h"
#include "stage_v1/generation/gen/Gen_Train.h"
#include "stage_v1/generation/hit/Hit_All.h"
#include "stage_v1/generation/hit/Hit_Classic.h"
#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"
#include "stage_v1/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene {

StageSceneInit::GenMaker& StageSceneInit::MakeGen() {
    static GenMaker maker;
    return maker;
}

std::unique_ptr<StageKernel::IHit> StageSceneInit::MakeHit(EnumActorHit kind, StageSceneData& sd) {
    switch (kind) {
    case EnumActorHit::Hit_Line: return std::make_unique<Play::Hit_Line>(sd);
    case EnumActorHit::Hit_All: return std::make_unique<Play::Hit_All>(sd);
    case EnumActorHit::Hit_Classic: return std::make_unique<Play::Hit_Classic>(sd);
    case EnumActorHit::Hit_9Reels: return std::make_unique<Play::Hit_ClassicOneSlotReel>(sd);
    case EnumActorHit::None: break;
    }
    return nullptr;
}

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
        [this]() -> std::unique_ptr<StageKernel::IGen> {
            if (genType != EnumActorGen::Gen_Std && genType != EnumActorGen::Gen_Train) return nullptr;
            if (MakeGen()) return MakeGen()(genType, *sData);
            if (genType == EnumActorGen::Gen_Train) return std::make_unique<Play::Gen_Train>(*sData);
            return std::make_unique<Play::Gen_Std>(*sData);
        },
        [this] { return MakeHit(hitType, *sData); }, [](StageKernel::ICommon& part) { part.Init(); }, plot.get());
}

void RegisterStageSceneInit(engine::ComponentRegistry& r) {
    r.Register<StageSceneInit>("v1:StageSceneInit", [](engine::ComponentBuilder<StageSceneInit>& b) {
        b.Field("bErr", &StageSceneInit::bErr)
            .Field("plot", &StageSceneInit::plot)
            .Field("genType", &StageSceneInit::genType)
            .Field("hitType", &StageSceneInit::hitType);
    });
}

} // namespace Tarvo::StageScene
