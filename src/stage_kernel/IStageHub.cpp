/*
 * Searches the current engine's objects on each call, so no hub pointer is kept here.
 */
#include "stage_kernel/IStageHub.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

IStageHub* StageHubInPlay() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<IStageHub>() : nullptr;
}

} // namespace Tarvo::StageKernel
