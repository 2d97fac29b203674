#include "stage_v1/reels/group/ReelGroup_Std.h"

#include <cstdint>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene::Play::ReelGroupEngine>;
template class Tarvo::StageKernel::ReelGroup_Std<Tarvo::StageScene::Play::ReelGroupEngine>;

namespace Tarvo::StageScene::Play {

bool ReelGroupEngine::ChangeSymbol(const Hub& hub) { return hub.ChangeSymbol; }

float ReelGroupEngine::LockingTime(const Hub& hub) { return hub.lockingTime; }

float ReelGroupEngine::NudgingTime(const Hub& hub) { return hub.nudgingTime; }

void ReelGroupEngine::SetNudgingTime(Hub& hub, float speed) { hub.nudgingTime = speed; }

float ReelGroupEngine::FSChangeTime(const Hub& hub) { return hub.FSChangeTime; }

bool ReelGroupEngine::HasBonus(const Hub& hub) { return hub.isBonus; }

bool ReelGroupEngine::HasScatter(const Hub& hub) { return hub.isScatter; }

void ReelGroup_Std::FreeSpinLocking() {
    if (baseRule.symbol.flag.locking == 1) {
        sData->reelState |= EnumReelState::Es_Locking;
        // A stage restored in free spins shows its saved locks again.
        if (isImport && sData->fsCnt < sData->fsMax)
            for (const auto& reel : reelArray)
                if (reel) StartCoroutine(reel->LockingPlay());
    }
    ApplyBonusFSType();
}

void ReelGroup_Std::LeaveStage() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_PeriodStop);
    // The pending win is already part of the batch the server settles, and its reply sets the coins to
    // the settled total: credited before the settlement, it counts once whether the reply comes or not.
    if (sData->nonGetMoney > 0) {
        std::int64_t& coin = gData->usr.uInfo.coin;
        coin += Lib::UtilNumber::TruncToLong(sData->nonGetMoney);
        sData->nonGetMoney = 0;
        if (LogsLeaveCredit()) engine::Log::Warning("non get coin " + std::to_string(coin));
    }
    Lib::SendAct(gData, Lib::kActSpinBatch);
    StageAnalytics(*sData).SendBoostStageAnalytics();
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
    Lib::KeepOnDevice(gData);
    gData->ChangeScene();
    engine::Engine::Get().scenes().LoadScene(Lib::GlobalData::stageLoad);
}

void RegisterReelGroup_Std(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_Std>("v1:ReelGroup_Std", [](engine::ComponentBuilder<ReelGroup_Std>& b) {
        using G = ReelGroup_Std;
        b.Field("reelArray", &G::reelArray)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene::Play
