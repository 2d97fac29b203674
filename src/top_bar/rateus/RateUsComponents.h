#pragma once
// Registers the rate-us popup.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterRateUsComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
