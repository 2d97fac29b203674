#pragma once
// The render components a scene description can hold, each registered by its own unit.
// RegisterEngineComponents registers them in order, bases first.

namespace engine {

class ComponentRegistry;

void RegisterRenderer(ComponentRegistry& registry); // before the renderers below
void RegisterSpriteRenderer(ComponentRegistry& registry);
void RegisterLineRenderer(ComponentRegistry& registry);
void RegisterSpriteSkin(ComponentRegistry& registry);
void RegisterSortingGroup(ComponentRegistry& registry);
void RegisterSpriteMask(ComponentRegistry& registry);
void RegisterCamera(ComponentRegistry& registry);
void RegisterParticleSystem(ComponentRegistry& registry);

} // namespace engine
