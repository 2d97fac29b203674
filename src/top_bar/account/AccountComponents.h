#pragma once
// Registers the account popups: the account switch and the account choice.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterAccountComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
