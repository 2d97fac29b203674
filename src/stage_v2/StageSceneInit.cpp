#include "stage_v2/StageSceneInit.h"

#include <memory>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit_All.h"
#include "stage_v2/generation/hit/Hit_Classic.h"
#include "stage_v2/generation/hit/Hit_ClassicOneSlotReel.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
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
    // A stage without free-spin rules of its own plays free spins with its normal-spin ones.
    Rule& rule = sData->jsonRule_Engine.rule;
    if (rule.fs.gen == GenOption{}) rule.fs.gen = rule.ns.gen;
    if (rule.fs.reel == ReelOption{}) rule.fs.reel = rule.ns.reel;
    if (rule.fs.symbol == SymbolOption{}) rule.fs.symbol = rule.ns.symbol;
    if (!sData->jsonRule_Pay.payFS) sData->jsonRule_Pay.payFS = sData->jsonRule_Pay.payNS;

    // World units per canvas unit: the canvas's height spans the camera's view.
    engine::GameObject* main = engine::GameObject::FindWithTag("MainCanvas");
    engine::Camera* camera = engine::Camera::main();
    auto* rt = main ? dynamic_cast<engine::RectTransform*>(main->transform()) : nullptr;
    if (rt && camera && camera->orthographicSize > 0) {
        gData->SetOrthoSize(rt->sizeDelta().y / (2 * camera->orthographicSize));
        if (gData->OrthoSize() != 0) gData->OrthoSizeInv = 1 / gData->OrthoSize();
    }

    // A model that cannot work goes no further: no generator, no draw, no spin bar to take a stake.
    if (auto stopped = sData->Init()) {
        bErr = true;
        return;
    }
    if (ICommon* bar = sData->spinBar.get()) bar->Init();
}

void StageSceneInit::Step3() {
    EventBag::Invoke(EnumEvent::EvRg_Init);

    // Whatever kind the scene names, the stage draws with the standard generator.
    auto gen = std::make_unique<Gen_Std>(*sData);
    gen->genType = genType;
    sData->gen = std::move(gen);
    sData->gen->Init();

    EventBag::Invoke(EnumEvent::EvRg_InitView);

    if (ICommon* part = sData->bonus.get()) part->Init();
    if (ICommon* part = sData->collect.get()) part->Init();
    if (ICommon* part = sData->coinAni.get()) part->Init();
    if (IEffectPlay* part = sData->effectPlay.get()) {
        part->Init();
        part->SetHitType(hitType);
    }

    sData->hit = MakeHit(hitType, *sData);
    if (sData->hit) sData->hit->Init();

    if (ICommon* part = sData->payModule.get()) part->Init();
    if (engine::GameObject* p = plot.get()) p->SendMessage("Init");
    if (ICommon* part = sData->engine.get()) part->Init();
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
