#include "stage_v2/reels/ReelComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"
#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/EffectReel_Std.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/group/ReelGroup_lastReel.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/records/Train.h"
#include "stage_v2/reels/reel/Reel.h"
#include "stage_v2/reels/reel/Reel_OneSlot.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterReelComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSlot(r);
    RegisterSlotAction(r);
    RegisterEffect(r);
    RegisterEffectReel(r);
    RegisterEffectReel_Std(r);
    RegisterEffectReel_2Hit(r);
    RegisterEffectReel_LockReel(r);
    RegisterReel(r);
    RegisterReel_OneSlot(r);
    RegisterTrain(r);
    RegisterReelGroup_Std(r);
    RegisterReelGroup_lastReel(r);
}

} // namespace Tarvo::StageScene_v2::Play
