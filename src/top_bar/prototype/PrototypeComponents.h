#pragma once
// Registers the prototype top bar of the test scene, its test panel and the empty experience part.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Top {

void RegisterPrototypeComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
