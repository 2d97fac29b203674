#pragma once
// The result generator of a stage, in the form every stage keeps.

#include "stage_kernel/parts/IGen.h"

namespace Tarvo::Lib {

using StageKernel::IGen;

} // namespace Tarvo::Lib
