#pragma once
// Registers the socket act client's scene component.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterNetworkHandler(engine::ComponentRegistry& registry);
void RegisterSocketComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
