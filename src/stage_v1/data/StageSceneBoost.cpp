// Bought boost runs and the boost-point level choice of an engine-v1 stage: the kernel's operations of both
// engines, the end of a boost run and the boost-chance offer.

#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilMath.h"
#include "stage_kernel/parts/StorePrices.h"
#include "stage_v1/data/StageModelNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

void StageSceneData::SetupBoost() { StageBoost::SetupBoost(*this); }

void StageSceneData::SetBoostCnt() { StageBoost::SetBoostCnt(*this); }

void StageSceneData::SetBoUnit() { StageBoost::SetBoUnit(*this); }

void StageSceneData::SetBoostLevNew() { StageBoost::SetBoostLevNew(*this); }

int StageSceneData::BoostPointMode() const { return StageBoost::BoostPointMode(*this); }

void StageSceneData::IncreaseBoostLevel() {
    if (gData) Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    SetGenData();
}

void StageSceneData::ResetBoost() {
    SetBoostCnt();
    IncreaseBoostLevel();
}

int StageSceneData::MaxBoostLevel() const { return gData ? static_cast<int>(gData->boostPoint.size()) : 0; }

int StageSceneData::MaxBoLowLevel() const { return static_cast<int>(nsHitLow.size()) - 1; }

engine::Routine StageSceneData::BoostChanceCor() {
    co_await StageKernel::WaitStorePrices(engine::Ref<Lib::GlobalData>(gData), "boost offer");
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_BoostChance);
}

void StageSceneData::SetBoostCnt_old() {
    if (!gData) return;
    const Lib::User& usr = gData->usr;
    const int oldBoost = isboost;
    if (usr.uExt.boCnt < 1) {
        boGenSelRef = boSelCntRef;
        isboost = 0;
    } else {
        const std::int64_t perStep = Lib::UtilMath::Divide(usr.uLoc.boMaxCoin * usr.uInfo.lev, usr.uLoc.boStep,
                                                           std::int64_t{0});
        boStep = Lib::UtilMath::Divide(usr.uLoc.boSpinMax - usr.uExt.boCnt,
                                       Lib::UtilMath::Divide(usr.uLoc.boSpinMax, usr.uLoc.boStep, 0), 0);
        maxBoStepCoin = perStep * (boStep + 1);
        const bool richer = static_cast<std::int64_t>(usr.uInfo.lev) * usr.uLoc.bgc < maxBoStepCoin;
        boGenSelRef = richer ? nBoSelCntRef : boSelCntRef;
        isboost = richer ? 1 : 0;
    }
    if (isboost != oldBoost) SetBoGenSel();
}

} // namespace Tarvo::StageScene
