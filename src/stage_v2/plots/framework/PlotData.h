#pragma once
// A plot row of this engine: the kernel's row on this engine's reel cells and pick-bonus games.

#include "stage_kernel/plots/PlotData.h"

namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
}

namespace Tarvo::StageScene_v2::Play {

class SlotAction;

using StageKernel::EnumPlotAction;
using StageKernel::EnumPlotCheck;
using StageKernel::EnumPlotComplete;
using StageKernel::EnumPlotCondition;
using PlotData = StageKernel::PlotData<SlotAction, StageScene_v2::Bonus::BonusGame>;

} // namespace Tarvo::StageScene_v2::Play
