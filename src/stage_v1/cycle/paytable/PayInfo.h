#pragma once
// The pay-table popup of an engine-v1 stage: the stage kernel's, over this engine's hub.

#include "stage_kernel/spinbar/PayInfoFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::PayInfo {

using PayInfo = StageKernel::PayInfoFrame<StageSceneData>;

// Registers PayInfo under the scope "v1" for scene descriptions.
void RegisterPayInfo(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::PayInfo

extern template class Tarvo::StageKernel::PayInfoFrame<Tarvo::StageScene::StageSceneData>;
