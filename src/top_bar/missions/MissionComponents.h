#pragma once
// Registers the daily missions' scene components.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterMissionComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
