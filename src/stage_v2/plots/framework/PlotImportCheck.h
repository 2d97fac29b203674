#pragma once
// The checks of a stage script's saved "custom" value are the kernel's.

#include "stage_kernel/plots/PlotImportCheck.h"

namespace Tarvo::StageScene_v2::Play {

namespace ImportCheck = StageKernel::ImportCheck;

} // namespace Tarvo::StageScene_v2::Play
