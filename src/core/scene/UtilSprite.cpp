/*
 * Scales sprites from their pixels per unit and rectangle, and merges renderer bounds below an
 * object. Both scale overloads replace the local scale, so repeated calls do not compound.
 */
#include "core/scene/UtilSprite.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib {

void UtilSprite::SetScale(engine::SpriteRenderer* spr, float ratioinv) {
    if (!spr || !spr->sprite().valid()) return;
    const float p = spr->sprite().pixelsPerUnit;
    // At scale p one sprite pixel spans one local unit, so ratioinv is the local units per pixel.
    spr->transform()->SetLocalScale({p * ratioinv, p * ratioinv, 1});
}

void UtilSprite::SetScale(engine::SpriteRenderer* spr, float size_x, float size_y, float ratioinv) {
    if (!spr || !spr->sprite().valid()) return;
    const float p = spr->sprite().pixelsPerUnit;
    const float w = spr->sprite().rect.width, h = spr->sprite().rect.height;
    if (w <= 0 || h <= 0) return; // an empty sprite cannot cover anything
    // A 200-pixel-wide sprite at 100 pixels per unit is 2 units wide; size_x 3 with ratioinv 1
    // gives 3 * 100 / 200 = 1.5, and 2 * 1.5 is 3.
    spr->transform()->SetLocalScale({size_x * ratioinv * p / w, size_y * ratioinv * p / h, 1});
}

engine::Bounds UtilSprite::GetChildRendererBounds(engine::GameObject* go) {
    engine::Bounds out{};
    if (!go) return out;
    bool first = true;
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>()) {
        // The first box is copied, because merging into the zero box would pull the origin into
        // the result.
        if (first) out = r->bounds();
        else out.Encapsulate(r->bounds());
        first = false;
    }
    return out;
}

engine::Bounds UtilSprite::GetChildSpriteBounds(engine::GameObject* go) {
    engine::Bounds out{};
    if (!go) return out;
    bool first = true;
    for (engine::SpriteRenderer* r : go->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (first) {
            out = r->bounds();
            first = false;
        } else if (r->color().a > 0) {
            out.Encapsulate(r->bounds());
        }
    }
    return out;
}

} // namespace Tarvo::Lib
