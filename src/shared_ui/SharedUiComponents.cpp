#include "shared_ui/SharedUiComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"
#include "shared_ui/debug/DebugComponents.h"
#include "shared_ui/sound/SoundComponents.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void RegisterSharedUiComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSoundComponents(r);
    RegisterWidgetComponents(r);
    RegisterDebugComponents(r);
}

void AddSharedUiShaders(engine::Engine& engine) { AddSharedUiShaders(engine::RenderSystem::Of(engine).shaders()); }

} // namespace Tarvo::Lib
