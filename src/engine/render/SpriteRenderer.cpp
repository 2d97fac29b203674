#include "engine/render/SpriteRenderer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/object/Transform.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite sprite) {
    sprite_ = std::move(sprite);
    if (drawMode_ == SpriteDrawMode::Simple) size_ = sprite_.size();
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    drawMode_ = mode;
    if (mode == SpriteDrawMode::Simple) size_ = sprite_.size();
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_.valid()) return {};
    const Vector2 s = drawMode_ == SpriteDrawMode::Simple ? sprite_.size() : size_;
    return {-sprite_.pivot.x * s.x, -sprite_.pivot.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    if (!sprite_.valid()) return {t->position(), {}};
    return WorldBoundsOfRect(*t, localRect());
}


void RegisterSpriteRenderer(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>(
        "SpriteRenderer",
        [](ComponentBuilder<SpriteRenderer>& b) {
            b.Property<SpriteDrawMode>("drawMode", [](const SpriteRenderer& t) { return t.drawMode(); },
                                       [](SpriteRenderer& t, const SpriteDrawMode& v) { t.SetDrawMode(v); });
            b.Property<Sprite>("sprite", [](const SpriteRenderer& t) { return t.sprite(); },
                               [](SpriteRenderer& t, const Sprite& v) { t.SetSprite(v); });
            b.Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
            b.Property("size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
            b.Field("flipX", &SpriteRenderer::flipX).Field("flipY", &SpriteRenderer::flipY);
            b.Field("maskInteraction", &SpriteRenderer::maskInteraction);
        },
        "Renderer");
}

} // namespace engine
