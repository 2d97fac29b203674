#pragma once
// What UI elements that draw share: a colour, whether taps stop at them (raycastTarget), their rect
// transform and the canvas they draw on. Adding one to an object gives it a rect transform.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"

#include <string>

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget = true;
    Material material{"Default UI Material", kDefaultUiShader}; // its own copy

    [[nodiscard]] RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null outside any canvas.
    [[nodiscard]] Canvas* canvas() const;
    // The colour times every canvas group's alpha above it: what the player sees.
    [[nodiscard]] float visibleAlpha() const;

protected:
    Graphic() = default;
    void Awake() override;

private:
    Color color_ = Color::white();
};

} // namespace engine
