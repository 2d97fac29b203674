#include "stage_v2/reels/highlight/Effect.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Effect<Tarvo::StageScene_v2::StageSceneData>;
template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene_v2::StageSceneData>;

namespace Tarvo::StageScene_v2::Play {

void RegisterEffect(engine::ComponentRegistry& r) {
    r.Register<Effect>("Effect", [](engine::ComponentBuilder<Effect>& b) {
        b.Field("type", &Effect::type)
            .Field("particle1", &Effect::particle1)
            .Field("particle2", &Effect::particle2)
            .Field("backPanel", &Effect::backPanel)
            .Field("thisAnimation", &Effect::thisAnimation);
    });
}

} // namespace Tarvo::StageScene_v2::Play
