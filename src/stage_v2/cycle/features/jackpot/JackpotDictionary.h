#pragma once
// The jackpot grades a stage shows, each with its display record: the kernel's.

#include "stage_kernel/cycle/jackpot/JackpotDictionary.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::JackpotData;
using StageKernel::JackpotDictionary;

} // namespace Tarvo::StageScene_v2::Play
