#include "shared_ui/debug/DebugComponents.h"

namespace Tarvo::Lib {

void RegisterDebugComponents(engine::ComponentRegistry& registry) {
    RegisterRecorder(registry);
    RegisterLogScript(registry);
    RegisterDebugWidgets(registry);
}

} // namespace Tarvo::Lib
