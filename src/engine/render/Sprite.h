#pragma once
// A sprite: a named rectangle of a texture with its pivot, pixels per unit and the border that a
// sliced drawing keeps unstretched. A small value; renderers and images keep their own copy.

#include "engine/base/Math.h"

#include <string>

namespace engine {

// Unstretched edges of a sliced sprite, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

struct Sprite {
    std::string name;
    std::string texture;       // the texture (atlas page) the rectangle lies in
    Rect rect{};               // in the texture, pixels
    Vector2 pivot{0.5f, 0.5f}; // normalised within rect
    float pixelsPerUnit = 100;
    SpriteBorder border{};

    // No sprite: the empty name.
    [[nodiscard]] bool valid() const { return !name.empty(); }
    [[nodiscard]] Rect textureRect() const { return rect; }
    // The size drawn at scale 1, in world units.
    [[nodiscard]] Vector2 size() const {
        return pixelsPerUnit > 0 ? Vector2{rect.width / pixelsPerUnit, rect.height / pixelsPerUnit} : Vector2{};
    }
    [[nodiscard]] Vector2 pivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

} // namespace engine
