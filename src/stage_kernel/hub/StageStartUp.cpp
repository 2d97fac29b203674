#include "stage_kernel/hub/StageStartUp.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::StageKernel {

void ScaleToCanvas(Lib::GlobalData& gd) {
    engine::GameObject* main = engine::GameObject::FindWithTag("MainCanvas");
    engine::Camera* camera = engine::Camera::main();
    auto* rt = main ? dynamic_cast<engine::RectTransform*>(main->transform()) : nullptr;
    if (rt && camera && camera->orthographicSize > 0) {
        gd.SetOrthoSize(rt->sizeDelta().y / (2 * camera->orthographicSize));
        if (gd.OrthoSize() != 0) gd.OrthoSizeInv = 1 / gd.OrthoSize();
    }
}

} // namespace Tarvo::StageKernel
