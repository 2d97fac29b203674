#pragma once
// The panel in the spin bar with the daily chip gauge and the jackpot-time pages: the stage kernel's,
// with this engine's hub and its sound of a chip earned.

#include "stage_kernel/spinbar/JackpotTimeFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::SpinBar {

// The engine's names for the panel.
struct JackpotTimeNames {
    using Hub = StageSceneData;
    // The chip's sound goes through the stage's sound step.
    static void ChipSound(Hub& hub, int type);
};

using JackpotTime = StageKernel::JackpotTimeFrame<JackpotTimeNames>;

// Registers JackpotTime for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterJackpotTime(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::SpinBar

extern template class Tarvo::StageKernel::JackpotTimeFrame<Tarvo::StageScene_v2::SpinBar::JackpotTimeNames>;
