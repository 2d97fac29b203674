#pragma once
// The pay rules of an engine-v2 stage, in the form every stage keeps.

#include "stage_kernel/records/JsonRule_Pay.h"
#include "stage_v2/data/RuleEnums.h"

namespace Tarvo::StageScene_v2 {

using Lib::IntArray2D;

using StageKernel::JsonRule_Pay;
using StageKernel::PayRule;
using StageKernel::ScatterPayRule;
using StageKernel::WildPayRule;

} // namespace Tarvo::StageScene_v2
