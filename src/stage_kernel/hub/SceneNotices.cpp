#include "stage_kernel/hub/SceneNotices.h"

#include "core/store/GlobalData.h"
#include "stage_kernel/hub/StageSceneView.h"

namespace Tarvo::StageKernel {

bool TakeStageSceneLoaded(const engine::Scene& scene, Lib::GlobalData* gd, engine::Camera* camera, int& loadedId) {
    if (scene.buildIndex != -1 || scene.name == "Lobby") return false;
    if (gd) PointCanvasesAt({gd->topCanvas.get(), gd->popupCanvas.get()}, camera);
    engine::Engine::Get().scenes().RemoveSceneLoaded(loadedId);
    loadedId = 0;
    return true;
}

bool TakeLoadingSceneUnloaded(const engine::Scene& scene, Lib::GlobalData* gd, engine::Camera* camera,
                              int& unloadedId) {
    if (scene.buildIndex != kLoadingSceneBuildIndex) return false;
    if (gd) PointCanvasesAt({gd->commonCanvas.get()}, camera);
    engine::Engine::Get().scenes().RemoveSceneUnloaded(unloadedId);
    unloadedId = 0;
    return true;
}

void StopSceneNotices(int& loadedId, int& unloadedId) {
    auto& scenes = engine::Engine::Get().scenes();
    if (loadedId) scenes.RemoveSceneLoaded(loadedId);
    if (unloadedId) scenes.RemoveSceneUnloaded(unloadedId);
    loadedId = unloadedId = 0;
}

} // namespace Tarvo::StageKernel
