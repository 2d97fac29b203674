#pragma once
// Where the player left an engine-v1 stage in one room class: the saved level state with its free-spin
// run (spins left, spins of the run, coins won) and the pick-bonus game's state, in the keys every stage
// keeps and no more.

#include "stage_kernel/StageStateLevel.h"

namespace Tarvo::StageScene {

using StageKernel::BonusState;
using StageKernel::FreeSpinState;

using StageStateLevel = StageKernel::StageStateLevel<FreeSpinState>;

} // namespace Tarvo::StageScene
