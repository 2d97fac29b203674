#include "stage_v2/reels/group/ReelGroup_lastReel.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/reel/Reel.h"

template class Tarvo::StageKernel::ReelGroup_lastReel<Tarvo::StageScene_v2::Play::ReelGroupEngine,
                                                      Tarvo::StageScene_v2::Play::ReelGroup_Std>;

namespace Tarvo::StageScene_v2::Play {

void RegisterReelGroup_lastReel(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_lastReel>("ReelGroup_lastReel", [](engine::ComponentBuilder<ReelGroup_lastReel>& b) {
        StageKernel::ReelGroup_lastReelFields(b);
    });
}

} // namespace Tarvo::StageScene_v2::Play
