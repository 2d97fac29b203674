#pragma once
// An engine-v2 stage lays out and hides its developer objects as every stage does.

#include "stage_kernel/hub/Layout.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::Cheat;
using StageKernel::Layout;
using StageKernel::RegisterCheat;
using StageKernel::RegisterLayout;

} // namespace Tarvo::StageScene_v2
