#pragma once
// The one list of the engine's component types: transforms and UI, renderers and camera, particles,
// sound, the animator, colliders and pools, each registered by its own unit, bases first, so scene
// descriptions can hold them. Safe to call more than once.

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents();
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace engine
