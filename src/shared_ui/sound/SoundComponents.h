#pragma once
// The sound components a scene can hold, each registered by its own unit; RegisterSharedUiComponents
// registers them in order.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterSoundManager(engine::ComponentRegistry& registry);
void RegisterSoundButton(engine::ComponentRegistry& registry);
void RegisterSoundManager1(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
