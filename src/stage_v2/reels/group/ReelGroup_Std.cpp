#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "core/store/KeepOnDevice.h"

#include <algorithm>
#include <cmath>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/reel/Reel.h"

template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene_v2::Play::ReelGroupEngine>;
template class Tarvo::StageKernel::ReelGroup_Std<Tarvo::StageScene_v2::Play::ReelGroupEngine>;

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
} // namespace

bool ReelGroupEngine::ChangeSymbol(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_ChangeSymbol); }

float ReelGroupEngine::LockingTime(const Hub& hub) { return hub.optLockingTime; }

float ReelGroupEngine::NudgingTime(const Hub& hub) { return hub.optNudgingTime; }

float ReelGroupEngine::FSChangeTime(const Hub& hub) { return hub.optFSChangeTime; }

void ReelGroupEngine::SetNudgingTime(Hub& hub, float speed) { hub.optNudgingTime = speed; }

bool ReelGroupEngine::HasBonus(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_Bonus); }

bool ReelGroupEngine::HasScatter(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_Scatter); }

void ReelGroup_Std::ListenMore() {
    EventBag::AddListening(EnumEvent::EvRg_TransparentOn, this, &ReelGroup_Std::EvRg_TransparentOn);
    EventBag::AddListening(EnumEvent::EvRg_TransparentOff, this, &ReelGroup_Std::EvRg_TransparentOff);
    if (Hears(EnumEvent::EvRg_ImportCoinSymbol))
        EventBag::AddListening(EnumEvent::EvRg_ImportCoinSymbol, this, &ReelGroup_Std::EvRg_ImportCoinSymbol);
}

void ReelGroup_Std::BuildLists() {
    if (!initAction) {
        InitAction();
        return;
    }
    initAction(*this);
    afterActions = afterActionsNS;
    SetNext = SetNextNS;
}

void ReelGroup_Std::EvRg_InitImportView() {
    StageKernel::ReelGroup_Std<ReelGroupEngine>::EvRg_InitImportView();
    IRespin* respin = sData->respin.get();
    if (!respin || respin->RespinType() != EnumRespinType::Spin3) return;
    for (const auto& ref : reelArray) {
        Reel* reel = ref.get();
        if (!reel) continue;
        for (int c = 0; c < reel->slotCount; ++c) {
            SlotAction* a = reel->GetSlotAction(c);
            if (!a || a->symbolId != respin->RespinSymbolId()) continue;
            respin->AddRespinLockSlot(a, nullptr);
            a->ActionPlay(EnumSymbolActionType::Active, true);
        }
    }
}

void ReelGroup_Std::EvRg_ImportCoinSymbol() {
    IRespin* respin = sData->respin.get();
    if (!respin || respin->RespinType() != EnumRespinType::Spin3) return;
    for (std::size_t r = 0; r < reelArray.size(); ++r) {
        Reel* reel = reelArray[r].get();
        if (!reel || r >= sData->arrReelFixedCoin.size()) continue;
        const auto& coins = sData->arrReelFixedCoin[r];
        for (int c = 0; c < reel->slotCount; ++c) {
            SlotAction* a = reel->GetSlotAction(c);
            // The saved coins run from the top row with the hidden rows, as the reel stores them.
            const int i = c + reel->slotTop;
            if (a && a->symbolId == respin->RespinSymbolId() && U(i) < coins.size()) a->SetMoney(coins[U(i)]);
        }
    }
}

void ReelGroup_Std::ClickAreaAction() {
    // A bonus symbol hit on a bonus stage waits for its game.
    if (HasFlag(sData->opState, EnumStageOption::Eo_Bonus) && HasFlag(sData->hitState, HS::Es_BonusHit)) {
        EventBag::Trigger(EnumEvent::EvPop_Close);
        return;
    }
    StageKernel::ReelGroup_Std<ReelGroupEngine>::ClickAreaAction();
}

void ReelGroup_Std::LeaveStage() {
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    Lib::SendAct(gData, Lib::kActSpinBatch);
    if (sData->reports.sendBoostStageAnalytics) sData->reports.sendBoostStageAnalytics();
    if (sData->nonGetMoney > 0) gData->usr.uInfo.coin += static_cast<std::int64_t>(std::trunc(sData->nonGetMoney));
    EventBag::Invoke(EnumEvent::Ev_SaveStateNow);
    Lib::KeepOnDevice(gData);
    gData->ChangeScene();
    engine::Engine::Get().scenes().LoadScene(Lib::GlobalData::stageLoad);
}

void ReelGroup_Std::ClearFixedRow(std::size_t reel) {
    StageKernel::ReelGroup_Std<ReelGroupEngine>::ClearFixedRow(reel);
    if (reel < sData->arrReelFixedCoin.size())
        std::fill(sData->arrReelFixedCoin[reel].begin(), sData->arrReelFixedCoin[reel].end(), -1);
}

// ----- Events for every reel -----

void ReelGroup_Std::EvRg_TransparentOn() {
    for (const auto& reel : reelArray)
        if (reel) reel->Transparent(true);
}

void ReelGroup_Std::EvRg_TransparentOff() {
    for (const auto& reel : reelArray)
        if (reel) reel->Transparent(false);
}

void RegisterReelGroup_Std(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_Std>("ReelGroup_Std", [](engine::ComponentBuilder<ReelGroup_Std>& b) {
        using G = ReelGroup_Std;
        b.Field("type", &G::type)
            .Field("reelArray", &G::reelArray)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene_v2::Play
