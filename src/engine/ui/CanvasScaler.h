#pragma once
// How a root canvas scales with the screen: a constant factor, or matched between the width and the
// height of a reference resolution (0 follows the width, 1 the height).

#include "engine/base/Math.h"
#include "engine/object/Component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    CanvasScaler() = default;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The factor the canvas divides the screen by; never zero.
    [[nodiscard]] float ScaleFactor() const;
    // Lays the canvas out again after a change.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }
};

} // namespace engine
