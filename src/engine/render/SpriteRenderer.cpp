/*
 * Keeps a sprite and its drawn size in step, derives the local rectangle and world bounds from
 * them, and produces the renderer's part of the scene dump. In Simple mode, setting the sprite or
 * the mode copies the sprite's size into size_; the other modes leave size_ alone. DumpText reads
 * the keys that DumpState writes, so the two must change together.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite&& sprite) {
    sprite_ = std::move(sprite);
    if (drawMode_ == SpriteDrawMode::Simple) size_ = sprite_.size();
}

void SpriteRenderer::SetSprite(const Sprite& sprite) {
    sprite_ = sprite;
    if (drawMode_ == SpriteDrawMode::Simple) size_ = sprite_.size();
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
    drawMode_ = mode;
    // Going back to Simple overwrites a size set by hand; leaving it keeps size_ as the starting
    // size.
    if (mode == SpriteDrawMode::Simple) size_ = sprite_.size();
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_.valid()) return {};
    // SetSize writes size_ in Simple mode as well, so the sprite's own size is read here instead.
    const Vector2 s = drawMode_ == SpriteDrawMode::Simple ? sprite_.size() : size_;
    // A sprite of 200 by 100 pixels at 100 pixels per unit with pivot (0.5, 0) has size (2, 1) and
    // gives the rectangle (-1, 0, 2, 1).
    return {-sprite_.pivot.x * s.x, -sprite_.pivot.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    // Without a sprite the box has no size but still lies at the object's position.
    if (!sprite_.valid()) return {t->position(), {}};
    return WorldBoundsOfRect(*t, localRect());
}

void RegisterSpriteRenderer(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>(
        "SpriteRenderer",
        [](ComponentBuilder<SpriteRenderer>& b) {
            b.Property<SpriteDrawMode>(
                "drawMode", [](const SpriteRenderer& t) { return t.drawMode(); },
                [](SpriteRenderer& t, const SpriteDrawMode& v) { t.SetDrawMode(v); });
            b.Property<Sprite>(
                "sprite", [](const SpriteRenderer& t) { return t.sprite(); },
                [](SpriteRenderer& t, const Sprite& v) { t.SetSprite(v); });
            b.Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
            b.Property("size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
            b.Field("flipX", &SpriteRenderer::flipX).Field("flipY", &SpriteRenderer::flipY);
            b.Field("maskInteraction", &SpriteRenderer::maskInteraction);
        },
        "Renderer");
}

bool SpriteRenderer::DumpState(nlohmann::ordered_json& part) const {
    // A disabled renderer adds no keys, and DumpText answers a part without "sprite" with empty
    // text.
    if (!enabled()) return true;
    part["sprite"] = sprite().name;
    // The tint, order and material are written only when they differ from white, 0 and a material
    // without properties, which keeps the dump short.
    if (color() != Color::white()) part["color"] = dump::ColorPart(color());
    if (sortingOrder != 0) part["order"] = sortingOrder;
    if (!sharedMaterial().properties().empty()) part["material"] = dump::MaterialPart(sharedMaterial());
    return true;
}

std::string SpriteRenderer::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("sprite")) return {};
    const std::string& name = part["sprite"].get_ref<const std::string&>();
    // An empty sprite name is shown as a word: with order 3 the text is " sprite=none order=3".
    std::string text = " sprite=" + (name.empty() ? std::string("none") : name);
    if (part.contains("color")) text += " color=" + dump::ColorText(part["color"]);
    if (part.contains("order")) text += " order=" + std::to_string(part["order"].get<int>());
    if (part.contains("material")) text += dump::MaterialText(part["material"]);
    return text;
}

} // namespace engine
