#include "shared_ui/sound/SoundComponents.h"

namespace Tarvo::Lib {

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    RegisterSoundManager(registry);
    RegisterSoundButton(registry);
    RegisterSoundManager1(registry);
}

} // namespace Tarvo::Lib
