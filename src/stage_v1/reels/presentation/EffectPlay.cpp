#include "stage_v1/reels/presentation/EffectPlay.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

template class Tarvo::StageKernel::EffectPlay<Tarvo::StageScene::Play::EffectPlayEngine>;

namespace Tarvo::StageScene::Play {

void RegisterEffectPlay(engine::ComponentRegistry& r) {
    r.Register<EffectPlay>("v1:EffectPlay", [](engine::ComponentBuilder<EffectPlay>& b) {
        using E = EffectPlay;
        b.Field("symbolhighlighttype", &E::symbolhighlighttype)
            .Field("hitActionType", &E::hitActionType)
            .Field("hitActionTime", &E::hitActionTime)
            .Field("hitAnimation", &E::hitAnimation)
            .Field("hitFastAnimation", &E::hitFastAnimation)
            .Field("fastSpeed", &E::fastSpeed)
            .Field("lineControl", &E::lineControl);
    });
}

} // namespace Tarvo::StageScene::Play
