#pragma once
// A plot row of this engine: the kernel's row on the cells and bonus games the reel side lists as scene
// components (the stage's collect lists hold the cells as components).

#include "engine/object/Component.h"
#include "stage_kernel/plots/PlotData.h"

namespace Tarvo::StageScene::Play {

using StageKernel::EnumPlotAction;
using StageKernel::EnumPlotCheck;
using StageKernel::EnumPlotComplete;
using StageKernel::EnumPlotCondition;
using PlotData = StageKernel::PlotData<engine::Component, engine::Component>;

} // namespace Tarvo::StageScene::Play
