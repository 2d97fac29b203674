#pragma once
// The win evaluator of a stage, in the form every stage keeps.

#include "stage_kernel/parts/IHit.h"

namespace Tarvo::Lib {

using StageKernel::IHit;

} // namespace Tarvo::Lib
