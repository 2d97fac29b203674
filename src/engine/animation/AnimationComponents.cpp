/*
 * Brings the registration of the animator and of the clip-list animation together in one call, on
 * the global registry or a given one.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() { RegisterAnimationComponents(ComponentRegistry::Global()); }

void RegisterAnimationComponents(ComponentRegistry& registry) {
    RegisterAnimatorComponent(registry);
    RegisterAnimation(registry);
}

} // namespace engine
