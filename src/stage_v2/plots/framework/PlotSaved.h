#pragma once
// The stage script's saved "custom" record and its float and position fields are the kernel's.

#include "stage_kernel/plots/PlotSaved.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::PlotPosition;
using StageKernel::WideFloat;
using StageKernel::WidePosition;
namespace PlotSaved = StageKernel::PlotSaved;

} // namespace Tarvo::StageScene_v2::Play
