#include "stage_v1/reels/ReelComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/anticipation/EffectReel1.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"
#include "stage_v1/reels/group/ReelGroup_lastReel.h"
#include "stage_v1/reels/reel/Reel.h"
#include "stage_v1/reels/reel/Reel_OneSlot.h"

namespace Tarvo::StageScene::Play {

void RegisterReelComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSlot(r);
    RegisterSlotAction(r);
    RegisterEffectReels(r);
    RegisterEffectReel1(r);
    RegisterReel(r);
    RegisterReel_OneSlot(r);
    RegisterReelGroup_Std(r);
    RegisterReelGroup_lastReel(r);
}

} // namespace Tarvo::StageScene::Play
