#include "engine/ui/CanvasScaler.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor() const {
    float f = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blended in log space, so halfway between a doubled width and a halved height is 1.
        const float lw = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
        const float lh = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        f = std::exp2(Lerp(lw, lh, m));
    }
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

void CanvasScaler::Apply() {
    if (Canvas* c = GetComponent<Canvas>()) c->RefreshRoot();
}

void RegisterCanvasScaler(ComponentRegistry& registry) {
    registry.Register<CanvasScaler>("CanvasScaler", [](ComponentBuilder<CanvasScaler>& b) {
        b.Field("uiScaleMode", &CanvasScaler::uiScaleMode).Field("scaleFactor", &CanvasScaler::scaleFactor);
        b.Field("referenceResolution", &CanvasScaler::referenceResolution);
        b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        b.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    });
}

} // namespace engine
