#pragma once
// Registers the profile and VIP popup and its stage rows with the engine.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterProfileComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
