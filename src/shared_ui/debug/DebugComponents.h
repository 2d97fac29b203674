#pragma once
// The developers' debug and test widgets a scene can hold; RegisterSharedUiComponents registers them.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

void RegisterRecorder(engine::ComponentRegistry& registry);
void RegisterLogScript(engine::ComponentRegistry& registry);
// InvalidAABBFinder, LoadingScript, BuildButton, Text3DControl, Test.
void RegisterDebugWidgets(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
