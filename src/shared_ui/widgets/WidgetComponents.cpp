#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    RegisterSpriteButton(registry);
    RegisterSpriteGroup(registry);
    RegisterAnimCheck(registry);
    RegisterAnimSoundEvent(registry);
    RegisterAnimationEvent(registry);
    RegisterPlayRandomAnimation(registry);
    RegisterParticleAccel(registry);
    Registerbackani(registry);
}

} // namespace Tarvo::Lib
