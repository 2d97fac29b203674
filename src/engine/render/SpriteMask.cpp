#include "engine/render/SpriteMask.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

Vector2 SpriteMask::size() const { return size_.x == 0 && size_.y == 0 ? sprite.size() : size_; }

int SpriteMask::RefreshRenderers() {
    renderers_.clear();
    if (!gameObject()) return 0;
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        renderers_.emplace_back(r);
        if (auto* s = dynamic_cast<SpriteRenderer*>(r)) s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    return static_cast<int>(renderers_.size());
}

std::vector<Renderer*> SpriteMask::renderers() const {
    std::vector<Renderer*> out;
    for (const auto& r : renderers_)
        if (Renderer* p = r.get()) out.push_back(p);
    return out;
}


void RegisterSpriteMask(ComponentRegistry& registry) {
    registry.Register<SpriteMask>("SpriteMask", [](ComponentBuilder<SpriteMask>& b) {
        b.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
        b.Property<Vector2>("size", [](const SpriteMask& t) { return t.size(); }, [](SpriteMask& t, const Vector2& v) { t.Resize(v); });
    });
}

} // namespace engine
