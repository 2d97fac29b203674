#include "top_bar/settings/SettingsComponents.h"

#include "top_bar/settings/Settings.h"

namespace Tarvo::Top {

void RegisterSettingsComponents(engine::ComponentRegistry& registry) {
    RegisterSettings(registry);
    RegisterOptions(registry);
}

} // namespace Tarvo::Top
