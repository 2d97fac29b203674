#pragma once
// Registers the top bar's components (the bar itself) with the engine.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterTopComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
