#pragma once
// The random sources of the result generator are the reel draw's, in the kernel.

#include "stage_kernel/GenRandom.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EngineRandomScope;
using StageKernel::GenRandom;
using StageKernel::Remainder;

} // namespace Tarvo::StageScene_v2::Play
