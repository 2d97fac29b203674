#pragma once
// Registers the settings popup and the option menu's buttons.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterSettingsComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
