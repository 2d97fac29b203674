#pragma once
// The ring of a reel's cells: the kernel's ring over this engine's cells.

#include "stage_kernel/CircularArray.h"
#include "stage_v2/reels/cell/Slot.h"

namespace Tarvo::StageScene_v2::Play {

using CircularArray = StageKernel::CircularArray<Slot>;

} // namespace Tarvo::StageScene_v2::Play
