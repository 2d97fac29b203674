#include "engine/ui/Canvas.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

namespace engine {

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
    UIRaycaster::InstallOnce(*engine());
}

void Canvas::OnEnable() { RefreshRoot(); }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    RefreshRoot();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    RefreshRoot();
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = GetComponent<CanvasScaler>();
    return s && s->enabled() ? s->ScaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>()) top = c;
    return top;
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas())) return c;
    return this;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Vector2 Canvas::size() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    const Rect r = rt->rect();
    return {r.width, r.height};
}

void Canvas::RefreshRoot() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    const float scale = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / scale, h / scale});
    const Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    if (cam) {
        // In front of the camera, one canvas unit as wide as `scale` screen pixels there.
        const float k = cam->WorldUnitsPerPixel() * scale;
        const Vector3 eye = cam->transform()->position();
        rt->SetLocalScale({k, k, k});
        rt->SetPosition({eye.x, eye.y, eye.z + planeDistance});
    } else {
        // Over the screen: canvas space is screen pixels, the origin at the lower left.
        rt->SetLocalScale({scale, scale, scale});
        rt->SetPosition({w * 0.5f, h * 0.5f, 0});
    }
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    const Canvas* root = rootCanvas();
    const Camera* cam = root->worldCamera_.get();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return Vector3(screen);
    if (!cam) cam = root->renderMode_ == RenderMode::WorldSpace ? Camera::main() : nullptr;
    if (!cam) return Vector3(screen); // a camera canvas without a camera draws as an overlay
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// A friend of Canvas, for its camera reference (read in place so it resolves after the build).
void RegisterCanvas(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas", [](ComponentBuilder<Canvas>& b) {
        b.Field("renderMode", &Canvas::renderMode_).Field("worldCamera", &Canvas::worldCamera_);
        b.Field("sortingOrder", &Canvas::sortingOrder).Field("sortingLayerName", &Canvas::sortingLayerName);
        b.Field("overrideSorting", &Canvas::overrideSorting).Field("planeDistance", &Canvas::planeDistance);
        b.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    });
}

} // namespace engine
