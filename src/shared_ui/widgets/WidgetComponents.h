#pragma once
// The widget components a scene can hold (sprite buttons and groups, animation helpers, the shine
// drivers, the screen-fitting cameras), each registered by its own unit; RegisterWidgetComponents
// registers them all.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterWidgetComponents(engine::ComponentRegistry& registry);

void RegisterSpriteButton(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
