#pragma once
// A stage part that the stage start-up initialises, in the form every stage keeps.

#include "stage_kernel/parts/ICommon.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::ICommon;

} // namespace Tarvo::StageScene_v2
