#pragma once
// The prize wheels' scene components, registered by the library's RegisterSharedUiComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterWheel2(engine::ComponentRegistry& registry);
void RegisterWheel1(engine::ComponentRegistry& registry);
void RegisterWheel(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
