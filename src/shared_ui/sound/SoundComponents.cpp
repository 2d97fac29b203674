#include "shared_ui/sound/SoundComponents.h"

namespace Tarvo::Lib {

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    RegisterSoundManager(registry);
    RegisterSoundButton(registry);
}

} // namespace Tarvo::Lib
