#include "stage_v2/cycle/features/bonus/Bonus.h"

#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Bonus<Tarvo::StageScene_v2::Play::BonusNames>;

namespace Tarvo::StageScene_v2::Play {

namespace {
// The stage whose bonus start is also told to the server.
constexpr int kReportedBonusStage = 500;
} // namespace

void Bonus::ReportBonusStart() {
    if (sData->gameId == kReportedBonusStage) {
        // No reply comes and nothing waits for one.
        Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActBonusStart);
    }
}

void RegisterBonus(engine::ComponentRegistry& r) {
    r.Register<Bonus>("Bonus", [](engine::ComponentBuilder<Bonus>& b) { b.Field("bonusRoot", &Bonus::bonusRoot); });
}

} // namespace Tarvo::StageScene_v2::Play
