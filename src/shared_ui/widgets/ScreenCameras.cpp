// The screen-fitting cameras: LetterBoxCamera and CameraResolution.

#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UiFields.h"
#include "shared_ui/widgets/CameraResolution.h"
#include "shared_ui/widgets/LetterBoxCamera.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

namespace {
// One value per engine, shared by its letter boxes; 0 means the screen has not been measured yet.
struct LetterBoxState : engine::EngineSystem {
    float screenAspect = 0;
};
} // namespace

float& LetterBoxCamera::screenAspect() { return engine::Engine::Get().System<LetterBoxState>().screenAspect; }

void LetterBoxCamera::Awake() {
    // It draws nothing and goes first: it only clears what the fitted viewport leaves out.
    auto* go = engine::GameObject::Create("Letter Box Camera");
    auto* bars = go->AddComponent<engine::Camera>();
    bars->backgroundColor = engine::Color::black();
    bars->clearFlags = engine::CameraClearFlags::SolidColor;
    bars->cullingMask = 0;
    bars->depth = -100;
    bars->farClipPlane = 1;
    bars->useOcclusionCulling = false;
    bars->allowHDR = false;
    bars->allowMSAA = false;
    letterBoxCamera = bars;
    // This call works out isWidth, which SetCanvas reads, so the order matters.
    CalculateAndSetAllCameraRatios();
    SetCanvas();
}

void LetterBoxCamera::CalculateAndSetAllCameraRatios() {
    const float target = UtilMath::Divide(ratio.x, ratio.y, 0.0f);
    float& aspect = screenAspect();
    if (aspect == 0) {
        const engine::Engine& e = *engine();
        aspect = UtilMath::Divide(static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()), 0.0f);
    }
    isWidth = target < aspect;
    // The two are reciprocals and only one gets used. For 16:9, a 2400x1080 screen (2.222) gives
    // width 0.8, so the bars go to the sides; 1024x768 (1.333) gives height 0.75, so they go above
    // and below.
    const float width = UtilMath::Divide(target, aspect, 0.0f);
    const float height = UtilMath::Divide(aspect, target, 0.0f);
    CalculateAndSetCameraRatio(width, height, !isWidth);
}

// Fits a rectangle of the wanted shape into the viewport the camera has now. One candidate, a,
// keeps the viewport's width and derives its height; the other, b, keeps the height and derives
// its width. Each is centred along the derived axis.
void LetterBoxCamera::CalculateAndSetCameraRatio(float width, float height, bool horizontalLetterbox) {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    const engine::Rect o = cam->rect;
    const engine::Rect r = horizontalLetterbox ? engine::Rect{0, 0, 1, height} : engine::Rect{0, 0, width, 1};
    engine::Rect a{};
    a.width = o.width;
    a.height = o.width * UtilMath::Divide(r.height, r.width, 0.0f);
    a.x = o.x;
    // Equals o.y plus half the spare height: a height of 0.75 in a full viewport gives y 0.125.
    a.y = (o.y + (o.y + (o.height - a.height))) * 0.5f;
    engine::Rect b{};
    b.height = o.height;
    b.width = o.height * UtilMath::Divide(r.width, r.height, 0.0f);
    b.y = o.y;
    b.x = (o.x + (o.x + (o.width - b.width))) * 0.5f;
    const auto fits = [&](const engine::Rect& c) { return c.height <= o.height && c.width <= o.width; };
    engine::Rect chosen;
    // The candidate at least as large on both axes is tried first, and the other is taken if it
    // overflows. For width 0.8 in a full viewport, a is 1 by 1.25 and too tall, so b wins: 0.8 by
    // 1 at x 0.1.
    if (a.height >= b.height && a.width >= b.width) chosen = fits(a) ? a : b;
    else chosen = fits(b) ? b : a;
    cam->rect = chosen;
}

void LetterBoxCamera::SetCanvas() {
    for (const auto& s : scalers)
        if (engine::CanvasScaler* scaler = s.get()) scaler->matchWidthOrHeight = isWidth ? 1.0f : 0.0f;
}

void CameraResolution::Awake() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const engine::Engine& e = *engine();
    // The screen's aspect relative to 9:16 (0.5625). 1080x2400 gives 0.8: the view takes 0.8 of
    // the height from y 0.1. 1920x1080 gives about 3.16: it takes about 0.316 of the width from x
    // 0.342.
    const float a = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) / 0.5625f;
    engine::Rect rect = cam->rect;
    if (a < 1) {
        rect.height = a;
        rect.y = (1 - a) * 0.5f;
    } else {
        // An exact 9:16 screen lands here with a at 1, giving width 1 and x 0. The other axis
        // keeps the camera's own values.
        rect.width = 1 / a;
        rect.x = (1 - 1 / a) * 0.5f;
    }
    cam->rect = rect;
}

void RegisterScreenCameras(engine::ComponentRegistry& registry) {
    registry.Register<LetterBoxCamera>("LetterBoxCamera", [](engine::ComponentBuilder<LetterBoxCamera>& b) {
        b.Field("ratio", &LetterBoxCamera::ratio)
            .Field("mainCamera", &LetterBoxCamera::mainCamera)
            .Field("scalers", &LetterBoxCamera::scalers);
    });
    registry.Register<CameraResolution>("CameraResolution");
}

} // namespace Tarvo::Lib
