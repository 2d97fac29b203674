#include "engine/presentation/PresentationComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterPresentationComponents() { RegisterPresentationComponents(ComponentRegistry::Global()); }

void RegisterPresentationComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterUiComponents(registry); // the transforms first
    RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterSpawnPool(registry);
}

} // namespace engine
