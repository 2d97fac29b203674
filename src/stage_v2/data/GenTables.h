#pragma once
// The generation tables are the kernel's; the hub and the generator know them by these names.

#include "stage_kernel/GenTables.h"
#include "stage_kernel/Urn.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::GenTables;
using StageKernel::IntGridRef;
using StageKernel::IntRow;
using StageKernel::IntRowRef;
// One reel's urn: the kernel's weighted draw, under the name the generator knows.
using Urn = StageKernel::Urn;

} // namespace Tarvo::StageScene_v2
