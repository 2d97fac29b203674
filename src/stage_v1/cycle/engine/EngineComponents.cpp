#include "stage_v1/cycle/engine/EngineComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

void RegisterEngineComponents() { RegisterEngine_Std(engine::ComponentRegistry::Global()); }

} // namespace Tarvo::StageScene::Play
