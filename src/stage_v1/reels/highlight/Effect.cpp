#include "stage_v1/reels/highlight/Effect.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Effect<Tarvo::StageScene::StageSceneData>;
template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene::StageSceneData>;

namespace Tarvo::StageScene::Play {

void RegisterEffect(engine::ComponentRegistry& r) {
    r.Register<Effect>("v1:Effect", [](engine::ComponentBuilder<Effect>& b) {
        b.Field("type", &Effect::type)
            .Field("particle1", &Effect::particle1)
            .Field("particle2", &Effect::particle2)
            .Field("backPanel", &Effect::backPanel)
            .Field("thisAnimation", &Effect::thisAnimation);
    });
}

} // namespace Tarvo::StageScene::Play
