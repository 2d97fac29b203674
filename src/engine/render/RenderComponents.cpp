#include "engine/render/RenderComponents.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents() { RegisterRenderComponents(ComponentRegistry::Global()); }

void RegisterRenderComponents(ComponentRegistry& registry) {
    RegisterRenderer(registry);
    RegisterSpriteRenderer(registry);
    RegisterLineRenderer(registry);
    RegisterSpriteSkin(registry);
    RegisterSortingGroup(registry);
    RegisterSpriteMask(registry);
    RegisterCamera(registry);
    RegisterParticleSystem(registry);
}

} // namespace engine
