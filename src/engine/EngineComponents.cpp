#include "engine/EngineComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() { RegisterEngineComponents(ComponentRegistry::Global()); }

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterAnimatorComponent(registry);
    RegisterAnimation(registry);
    // The transforms first: the plain one before rect transforms.
    RegisterTransformComponent(registry);
    RegisterRectTransform(registry);
    RegisterCanvas(registry);
    RegisterCanvasScaler(registry);
    RegisterCanvasGroup(registry);
    RegisterGraphic(registry);
    RegisterImage(registry);
    RegisterText(registry);
    RegisterSelectable(registry);
    RegisterButton(registry);
    RegisterToggle(registry);
    RegisterInputField(registry);
    RegisterSlider(registry);
    RegisterGridLayoutGroup(registry);
    RegisterEventTrigger(registry);
    RegisterRenderer(registry); // the world text's base
    RegisterTextMesh(registry);
    RegisterSpriteRenderer(registry);
    RegisterLineRenderer(registry);
    RegisterSpriteSkin(registry);
    RegisterSortingGroup(registry);
    RegisterSpriteMask(registry);
    RegisterCamera(registry);
    RegisterParticleSystem(registry);
    RegisterAudioSource(registry);
    RegisterAudioListener(registry);
    RegisterCollider2D(registry);
    RegisterBoxCollider2D(registry);
    RegisterCircleCollider2D(registry);
    RegisterPolygonCollider2D(registry);
    RegisterSpawnPool(registry);
}

} // namespace engine
