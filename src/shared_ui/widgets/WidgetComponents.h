#pragma once
// The widget components a scene can hold (sprite buttons and groups, animation helpers, the shine
// drivers, the screen-fitting cameras), each registered by its own unit; RegisterSharedUiComponents
// registers them in order.

namespace engine {
class ComponentRegistry;
class ShaderTable;
} // namespace engine

namespace Tarvo::Lib {

// The masked sprite shaders of the reel mask and the two shine shaders, added to an engine's list.
void AddSharedUiShaders(engine::ShaderTable& shaders);

void RegisterSpriteButton(engine::ComponentRegistry& registry);
void RegisterSpriteGroup(engine::ComponentRegistry& registry);
void RegisterAnimCheck(engine::ComponentRegistry& registry);
void RegisterAnimSoundEvent(engine::ComponentRegistry& registry); // and AnimSoundEvent_new
void RegisterAnimationEvent(engine::ComponentRegistry& registry);
void RegisterPlayRandomAnimation(engine::ComponentRegistry& registry);
void RegisterParticleAccel(engine::ComponentRegistry& registry);
void Registerbackani(engine::ComponentRegistry& registry);
void RegisterAlpha_Mask(engine::ComponentRegistry& registry);
void RegisterShiny_Reflect(engine::ComponentRegistry& registry);
void RegisterScreenCameras(engine::ComponentRegistry& registry); // LetterBoxCamera, CameraResolution

} // namespace Tarvo::Lib
