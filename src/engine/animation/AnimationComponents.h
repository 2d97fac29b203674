#pragma once
// The animation components a scene description can hold: the animator with its controllers and the
// clip-list animation, each registered by its own unit, with the clip and controller loaders.
// RegisterAnimationComponents registers them all; safe to call more than once.

namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents();
void RegisterAnimationComponents(ComponentRegistry& registry);

} // namespace engine
