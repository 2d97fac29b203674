#pragma once
// The enums of the stage rule records, as every stage keeps them; the generator's symbol roles are this
// engine's own.

#include "stage_kernel/records/RuleEnums.h"
#include "stage_v2/data/StageFlags.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::EnumBonusFSType;
using StageKernel::EnumBonusGameType;
using StageKernel::EnumInitFlag;
using StageKernel::EnumJackpotGrade;
using StageKernel::EnumJackpotHitType;
using StageKernel::EnumReelSpinType;
using StageKernel::EnumScatterType;
using StageKernel::EnumSymbolHitType;
using StageKernel::EnumSymbolType;

// The symbol-role options of the generator; their members belong with the generator's options.
enum class EnumSymbolRole : int;

} // namespace Tarvo::StageScene_v2
