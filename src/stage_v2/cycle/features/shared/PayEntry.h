#pragma once
// How the features read a pay list by count: the kernel's reading, under the engine's names.

#include "stage_kernel/cycle/PayEntry.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EntryFor;

} // namespace Tarvo::StageScene_v2::Play
