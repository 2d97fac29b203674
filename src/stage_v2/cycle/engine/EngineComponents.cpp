#include "stage_v2/cycle/engine/EngineComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterEngineComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterEngine_Std(r);
}

} // namespace Tarvo::StageScene_v2::Play
