/*
 * Collects the renderers under the mask's object, marks the sprite renderers among them to show
 * only inside it, and writes the mask's plane and world rectangle into a material the caller
 * passes in. The collection is a snapshot held through Ref, and renderers() leaves out the entries
 * whose Ref has become null since.
 */
#include "engine/render/SpriteMask.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The sprite's size applies only when both components are zero; a size of (0, 2) counts as set.
Vector2 SpriteMask::size() const { return size_.x == 0 && size_.y == 0 ? sprite.size() : size_; }

int SpriteMask::RefreshRenderers() {
    renderers_.clear();
    // Without an object the list stays empty, as it was cleared just before.
    if (!gameObject()) return 0;
    // The reels collect again on every symbol swap: one kept buffer.
    gameObject()->AppendComponentsInChildren(collected_, true);
    for (Renderer* r : collected_) {
        renderers_.emplace_back(r);
        // Other kinds of renderer are collected and counted too, but have no such setting to
        // change.
        if (auto* s = dynamic_cast<SpriteRenderer*>(r)) s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    // Drops the raw pointers, which could outlive their renderers, while the vector keeps its
    // capacity.
    collected_.clear();
    return static_cast<int>(renderers_.size());
}

std::vector<Renderer*> SpriteMask::renderers() const {
    std::vector<Renderer*> out;
    for (const auto& r : renderers_)
        if (Renderer* p = r.get()) out.push_back(p);
    return out;
}

Texture2D SpriteMask::maskTexture() const {
    const Renderer* r = GetComponent<Renderer>();
    return r ? r->sharedMaterial().mainTexture() : Texture2D();
}

void SpriteMask::ApplyAxisToMaterial(Material& material) const {
    // Written before the transform check, so without a transform the material still gets the axis
    // but no rectangle.
    material.SetFloat(kMaskAxis, static_cast<float>(mappingAxis));
    const Transform* t = transform();
    if (!t) return;
    const Vector3 p = t->position();
    const Vector3 scale = t->lossyScale();
    const Vector2 s = size();
    Vector4 rect;
    // Size x and y follow the plane's first and second axis. On YZ, position (5, 6, 7), size (2,
    // 3) and scale (1, 2, 4) give the rectangle (6, 7, 4, 12).
    switch (mappingAxis) {
    case MaskMappingAxis::XY: rect = {p.x, p.y, s.x * scale.x, s.y * scale.y}; break;
    case MaskMappingAxis::XZ: rect = {p.x, p.z, s.x * scale.x, s.y * scale.z}; break;
    case MaskMappingAxis::YZ: rect = {p.y, p.z, s.x * scale.y, s.y * scale.z}; break;
    }
    material.SetVector(kMaskWorldRect, rect);
}

void SpriteMask::SetMaterialFlag(Material& material, std::string_view property, bool value) {
    material.SetFloat(property, value ? 1.0f : 0.0f);
}

void RegisterSpriteMask(ComponentRegistry& registry) {
    registry.Register<SpriteMask>("SpriteMask", [](ComponentBuilder<SpriteMask>& b) {
        b.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
        b.Property<Vector2>(
            "size", [](const SpriteMask& t) { return t.size(); }, [](SpriteMask& t, const Vector2& v) { t.Resize(v); });
        b.Field("mappingAxis", &SpriteMask::mappingAxis).Field("clampHorizontally", &SpriteMask::clampHorizontally);
        b.Field("clampVertically", &SpriteMask::clampVertically).Field("useAlphaChannel", &SpriteMask::useAlphaChannel);
    });
}

} // namespace engine
