#include "stage_v2/data/StageDataComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_v2/data/Layout.h"
#include "stage_v2/data/StageHubActs.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

void RegisterStageDataComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterStageSceneData(r);
    RegisterStageHubActs(r);
    StageKernel::RegisterFSResultPopup(r);
    RegisterLayout(r);
    RegisterCheat(r);
}

} // namespace Tarvo::StageScene_v2
