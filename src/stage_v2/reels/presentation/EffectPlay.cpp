/*
 * Ties the kernel's win presenter to this engine and adds the step in which the chosen sprite
 * routine reaches the reels. PublishImage copies it into the reels found in the scene, and a reel
 * starts its copy in PlaySlotAction, so publishing has to come before the highlights play.
 */
#include "stage_v2/reels/presentation/EffectPlay.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/reel/Reel.h"

template class Tarvo::StageKernel::EffectPlay<Tarvo::StageScene_v2::Play::EffectPlayEngine>;

namespace Tarvo::StageScene_v2::Play {

void EffectPlay::PublishImage(ActImage image) {
    // An empty routine is stored here too, but the reels are then skipped and keep the one they
    // had.
    ActiveImage = image;
    // The reels start it on the sprite of each lit symbol that has no animation of its own.
    if (ActiveImage)
        for (Reel* reel : engine::Engine::Get().FindObjectsOfType<Reel>(true)) reel->activeImage = ActiveImage;
}

void RegisterEffectPlay(engine::ComponentRegistry& r) {
    r.Register<EffectPlay>("EffectPlay", [](engine::ComponentBuilder<EffectPlay>& b) {
        using E = EffectPlay;
        b.Field("symbolhighlighttype", &E::symbolhighlighttype)
            .Field("hitActionType", &E::hitActionType)
            .Field("hittype", &E::hittype)
            .Field("hitActionTime", &E::hitActionTime)
            .Field("hitAnimation", &E::hitAnimation)
            .Field("hitFastAnimation", &E::hitFastAnimation)
            .Field("fastSpeed", &E::fastSpeed)
            .Field("lineControl", &E::lineControl);
    });
}

} // namespace Tarvo::StageScene_v2::Play
