#include "stage_v1/cycle/features/bonus/Bonus.h"

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Bonus<Tarvo::StageScene::Play::BonusNames>;

namespace Tarvo::StageScene::Play {

namespace {
// The stage whose bonus is the prize wheel.
constexpr int kWheelBonusStage = 500;
// The wheel act's kind that draws the wheel's results.
constexpr int kWheelDraw = 0;
} // namespace

void Bonus::ReportBonusStart() {
    // The reply keeps the results for the wheel, which the bonus root's start plays.
    if (sData->gameId == kWheelBonusStage)
        Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActBonusWheel, {.ty = kWheelDraw});
}

void RegisterBonus(engine::ComponentRegistry& r) {
    r.Register<Bonus>("v1:Bonus", [](engine::ComponentBuilder<Bonus>& b) { b.Field("bonusRoot", &Bonus::bonusRoot); });
}

} // namespace Tarvo::StageScene::Play
