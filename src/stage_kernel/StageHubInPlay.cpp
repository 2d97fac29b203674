#include "stage_kernel/StageHubInPlay.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

Lib::IStageSceneData* StageHubInPlay() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<Lib::IStageSceneData>() : nullptr;
}

} // namespace Tarvo::StageKernel
