#pragma once
// Registers every engine component type with its serialized fields, so scene descriptions can hold
// them: the transforms and UI, renderers and camera, particles, sound, the animator, colliders and pools. Each
// floor's list registers its own folder's types; this calls them all. Safe to call more than once.

namespace engine {

class ComponentRegistry;

void RegisterPresentationComponents();
void RegisterPresentationComponents(ComponentRegistry& registry);

void RegisterSpawnPool(ComponentRegistry& registry);

} // namespace engine
