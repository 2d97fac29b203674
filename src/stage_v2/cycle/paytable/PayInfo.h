#pragma once
// The pay-table popup of a stage: the stage kernel's, over this engine's hub.

#include "stage_kernel/spinbar/PayInfoFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::PayInfo {

using PayInfo = StageKernel::PayInfoFrame<StageSceneData>;

// Registers PayInfo for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterPayInfo(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::PayInfo

extern template class Tarvo::StageKernel::PayInfoFrame<Tarvo::StageScene_v2::StageSceneData>;
