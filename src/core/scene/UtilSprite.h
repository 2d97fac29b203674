#pragma once
// Sizes sprites to their cells and measures what a subtree draws.

#include "engine/base/Bounds.h"

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace Tarvo::Lib {

class UtilSprite {
public:
    // Local scale (p * ratioinv, p * ratioinv, 1) with p the sprite's pixels per unit; nothing without a sprite.
    static void SetScale(engine::SpriteRenderer* spr, float ratioinv);
    // Scales so the sprite covers size_x by size_y.
    static void SetScale(engine::SpriteRenderer* spr, float size_x, float size_y, float ratioinv);
    // The union of the bounds of every active renderer in the subtree; all zero when there is none.
    [[nodiscard]] static engine::Bounds GetChildRendererBounds(engine::GameObject* go);
    // The first sprite renderer's bounds with those of every further one whose colour alpha is above 0.
    [[nodiscard]] static engine::Bounds GetChildSpriteBounds(engine::GameObject* go);
};

} // namespace Tarvo::Lib
