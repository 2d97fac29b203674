#pragma once
// How the data hub of either engine hears the scenes come and go while its stage opens: the stage's own
// scene loaded (the top and popup canvases then draw with the stage's camera) and the loading scene
// unloaded (the common canvas too, and the stage is on screen). The hub lets each notice go once heard,
// and both when it ends.

#include "engine/object/Engine.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneManager.h"

namespace engine {
class Camera;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

// The scene the loading screen lives in; its unloading means the stage is on screen.
inline constexpr int kLoadingSceneBuildIndex = 1;

// Whether `scene` is the stage's own (it comes from a bundle, so it has no build index, and is not the
// lobby); if so the top and popup canvases draw with `camera` and the notice `loadedId` is let go.
bool TakeStageSceneLoaded(const engine::Scene& scene, Lib::GlobalData* gd, engine::Camera* camera, int& loadedId);

// Whether `scene` is the loading scene; if so the common canvas draws with `camera` and the notice
// `unloadedId` is let go.
bool TakeLoadingSceneUnloaded(const engine::Scene& scene, Lib::GlobalData* gd, engine::Camera* camera, int& unloadedId);

// The handles of the hub's two notices.
struct SceneNoticeIds {
    int loaded = 0;
    int unloaded = 0;
};

// The hub's OnSceneLoaded and OnSceneUnloaded hear every scene until let go; a hub gone hears nothing.
template <class Hub>
[[nodiscard]] SceneNoticeIds ListenSceneNotices(Hub& hub) {
    auto& scenes = engine::Engine::Get().scenes();
    const engine::Ref<Hub> self(&hub);
    SceneNoticeIds ids;
    ids.loaded = scenes.AddSceneLoaded([self](const engine::Scene& s, engine::LoadSceneMode) {
        if (Hub* h = self.get()) h->OnSceneLoaded(s);
    });
    ids.unloaded = scenes.AddSceneUnloaded([self](const engine::Scene& s) {
        if (Hub* h = self.get()) h->OnSceneUnloaded(s);
    });
    return ids;
}

// Lets go of whichever notices are still heard and clears their handles.
void StopSceneNotices(int& loadedId, int& unloadedId);

} // namespace Tarvo::StageKernel
