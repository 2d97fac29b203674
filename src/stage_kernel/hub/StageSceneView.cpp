#include "stage_kernel/hub/StageSceneView.h"

#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::StageKernel {

void PlaceTopBar(Lib::GlobalData& gd, engine::Transform* topParent) {
    if (engine::GameObject* top = gd.topCanvas.get()) top->SetActive(true);
    if (engine::GameObject* bar = gd.topObject.get()) {
        if (topParent) bar->transform()->SetParent(topParent, false);
        bar->transform()->SetLocalScale(engine::Vector3::one());
        if (auto* rt = dynamic_cast<engine::RectTransform*>(bar->transform())) {
            rt->SetAnchoredPosition({0, 0});
            rt->SetSizeDelta({0, 77});
        }
        bar->SetActive(true);
    }
}

void PointCanvasesAt(std::initializer_list<engine::GameObject*> canvases, engine::Camera* camera) {
    for (engine::GameObject* go : canvases)
        if (go)
            if (auto* canvas = go->GetComponent<engine::Canvas>()) canvas->SetWorldCamera(camera);
}

} // namespace Tarvo::StageKernel
