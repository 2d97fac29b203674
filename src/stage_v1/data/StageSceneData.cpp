#include "stage_v1/data/StageSceneData.h"

#include "core/base/FlagWord.h"
#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/IntKeyMapCodec.h"
#include "game_server/stage_acts/LocalHandler10000_v1.h"
#include "stage_v1/data/Json_Root.h"

namespace Tarvo::StageScene {

static_assert(Lib::FieldRecord<JsonRule_Engine>);
static_assert(Lib::FieldRecord<JsonRule_Gauge>);
static_assert(Lib::FieldRecord<JsonRule_Line>);
static_assert(Lib::FieldRecord<JsonRule_Pay>);
static_assert(Lib::FieldRecord<JsonRule_Symbol>);
static_assert(Lib::FieldRecord<StageStateLevel>);
static_assert(Lib::FieldRecord<StageUserState>);
static_assert(Lib::FieldRecord<JsonMission>);
static_assert(Lib::FieldRecord<Json_Root>);
static_assert(Lib::FieldRecord<JsonView_Paytable>);
static_assert(Lib::FieldRecord<JsonView_Preloader>);
static_assert(Lib::FieldRecord<JsonView_Reel>);
static_assert(Lib::FieldRecord<JsonView_Skin>);
static_assert(Lib::FieldRecord<JsonView_Symbol>);
static_assert(Lib::FieldRecord<RespinSymbolRule>);
static_assert(Lib::FieldRecord<FlagOption>);
static_assert(Lib::FieldRecord<Engine>);

StageSceneData::StageSceneData() = default;
StageSceneData::~StageSceneData() = default;

// ----- State-flag operations -----

void StageSceneData::SetSpinbarAction(EnumSpinbarAction act) { spinbarAction |= act; }

bool StageSceneData::CheckSpinbarAction(EnumSpinbarAction act) {
    const bool has = Lib::HasFlag(spinbarAction, act);
    spinbarAction &= ~act;
    return has;
}

bool StageSceneData::SpinbarActive() const { return Lib::HasFlag(spinbarState, EnumSpinbarState::Es_Show); }

void RegisterStageSceneData(engine::ComponentRegistry& r) {
    r.Register<StageSceneData>("v1:StageSceneData", [](engine::ComponentBuilder<StageSceneData>& b) {
        using D = StageSceneData;
        b.Field("gameId", &D::gameId)
            // the stage options
            .Field("isFastSpin", &D::isFastSpin)
            .Field("fastNextSpin", &D::fastNextSpin)
            .Field("plotBonus", &D::plotBonus)
            .Field("mask", &D::mask)
            .Field("slotWidth", &D::slotWidth)
            .Field("slotHeight", &D::slotHeight)
            .Field("nudgingTime", &D::nudgingTime)
            .Field("changeWaitTime", &D::changeWaitTime)
            .Field("lockingTime", &D::lockingTime)
            .Field("FSChangeTime", &D::FSChangeTime)
            .Field("bonusResultTime", &D::bonusResultTime)
            .Field("bonusEndWaitTime", &D::bonusEndWaitTime)
            // the rules
            .Field("jsonRule_Engine", &D::jsonRule_Engine)
            .Field("jsonRule_Gauge", &D::jsonRule_Gauge)
            .Field("jsonRule_Line", &D::jsonRule_Line)
            .Field("jsonRule_Pay", &D::jsonRule_Pay)
            .Field("jsonRule_Symbol", &D::jsonRule_Symbol)
            .Field("nsVerText", &D::nsVerText)
            .Field("FSPopup", &D::FSPopup)
            // the parts of the stage
            .Field("spinBar", &D::spinBar)
            .Field("bonus", &D::bonus)
            .Field("jackpot", &D::jackpot)
            .Field("scatter", &D::scatter)
            .Field("respin", &D::respin)
            .Field("effectPlay", &D::effectPlay)
            .Field("payModule", &D::payModule)
            .Field("engine", &D::engine)
            // the scene's anchors
            .Field("mainCamera", &D::mainCamera)
            .Field("topParent", &D::topParent)
            .Field("skinParent", &D::skinParent)
            .Field("gaugeParent", &D::gaugeParent)
            .Field("lineParent", &D::lineParent)
            .Field("spinBarParent", &D::spinBarParent)
            .Field("slotActionParent", &D::slotActionParent)
            // the reel view
            .Field("symbolImageDic", &D::symbolImageDic)
            .Field("imageDic", &D::imageDic)
            .Field("highlightPanelName", &D::highlightPanelName);
    });
}

} // namespace Tarvo::StageScene
