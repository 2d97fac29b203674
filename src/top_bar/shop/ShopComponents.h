#pragma once
// Registers the shop popups and their store entries with the engine.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterShopComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
