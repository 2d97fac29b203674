// The reel group's after-spin actions, its spin-end chains and the locking of free spins.
#include <algorithm>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
} // namespace

// ----- Spin-end chain members -----

void ReelGroup_Std::Respin() {
    // The respin feature decides inside this call whether the result gives a respin.
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, HS::Es_RespinHit)) Locking();
}

// ----- Locking in free spins -----

void ReelGroup_Std::FreeSpinLocking() {
    const bool spin3 = sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
    if (baseRule.symbol.flag.locking == 1 || (baseRule.symbol.flag.respin == 1 && spin3))
        sData->reelState |= EnumReelState::Es_Locking;
    if (freeSpinLocking) freeSpinLocking(*this);
    else FreeSpinLockingSteps();
}

void ReelGroup_Std::FreeSpinLockingSteps() {
    const bool spin3 = sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
    if ((baseRule.symbol.flag.locking == 1 || (baseRule.symbol.flag.respin == 1 && spin3)) && isImport &&
        sData->fsMax >= sData->fsCnt) {
        // A stage restored in free spins puts its saved locks back.
        Locking();
        for (const auto& reel : reelArray)
            if (reel) {
                StartCoroutine(reel->LockingPlay());
                reel->ImportLock();
            }
    }
    ApplyBonusFSType();
}

} // namespace Tarvo::StageScene_v2::Play
