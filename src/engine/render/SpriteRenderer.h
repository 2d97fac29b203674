#pragma once
// A sprite drawn in the world: what sprite, tinted how, flipped, at what drawn size (sliced and tiled
// sprites stretch to `size`; a simple one takes its sprite's size) and inside or outside masks.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;

    [[nodiscard]] const Sprite& sprite() const { return sprite_; }
    // A simple drawing takes the sprite's size.
    void SetSprite(Sprite&& sprite);
    // Copies into the renderer's own sprite, so swapping among known sprites allocates nothing once its
    // names have room.
    void SetSprite(const Sprite& sprite);
    void ClearSprite() { SetSprite(Sprite{}); }

    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }

    [[nodiscard]] SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode);
    // Drawn size in local units.
    [[nodiscard]] Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }

    bool flipX = false;
    bool flipY = false;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The sprite's rectangle around the pivot, local units; zero at the pivot when there is none.
    [[nodiscard]] Rect localRect() const;
    [[nodiscard]] Bounds bounds() const override;

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    Sprite sprite_;
    Color color_ = Color::white();
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{};
};

} // namespace engine
