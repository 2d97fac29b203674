#pragma once
// A UI picture: a sprite drawn in its rect, simple, sliced (borders kept), tiled or filled (gauges:
// only fillAmount of it shows, from the fill origin).

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    Image() = default;

    [[nodiscard]] const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    // Sizes the rect to the sprite's pixels (through the canvas's reference pixels per unit).
    void SetNativeSize();
    // Whether the sliced drawing has borders to keep.
    [[nodiscard]] bool hasBorder() const;

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    Sprite sprite_;
    float fillAmount_ = 1;
};

} // namespace engine
