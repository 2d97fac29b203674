#include "shared_ui/SharedUiComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"
#include "shared_ui/debug/DebugComponents.h"
#include "shared_ui/popups/PopupComponents.h"
#include "shared_ui/sound/SoundComponents.h"
#include "shared_ui/wheel/WheelComponents.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void RegisterSharedUiComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSoundManager(r);
    RegisterSoundButton(r);
    RegisterSoundManager1(r);
    RegisterSpriteButton(r);
    RegisterSpriteGroup(r);
    RegisterAnimCheck(r);
    RegisterAnimSoundEvent(r);
    RegisterAnimationEvent(r);
    RegisterPlayRandomAnimation(r);
    RegisterParticleAccel(r);
    Registerbackani(r);
    RegisterAlpha_Mask(r);
    RegisterShiny_Reflect(r);
    RegisterScreenCameras(r);
    RegisterWheel2(r);
    RegisterWheel1(r);
    RegisterWheel(r);
    RegisterCommonPopup(r);
    RegisterShutDownPopup(r);
    RegisterRecorder(r);
    RegisterLogScript(r);
    RegisterDebugWidgets(r);
}

void AddSharedUiShaders(engine::Engine& engine) { AddSharedUiShaders(engine::RenderSystem::Of(engine).shaders()); }

} // namespace Tarvo::Lib
