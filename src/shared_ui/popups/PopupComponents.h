#pragma once
// The popups' scene components, registered by the library's RegisterSharedUiComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterCommonPopup(engine::ComponentRegistry& registry);
void RegisterShutDownPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
