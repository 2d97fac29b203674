#pragma once
// The engine rule of an engine-v2 stage, in the form every stage keeps, with this engine's symbol roles.

#include "stage_kernel/records/JsonRule_Engine.h"
#include "stage_v2/data/RuleEnums.h"

namespace Tarvo::StageScene_v2 {

using Lib::IntArray2D;

using StageKernel::BonusFS;
using StageKernel::InitOption;
using StageKernel::JackpotOption;
using StageKernel::JsonRule_Line;
using StageKernel::ReelOption;
using StageKernel::SymbolFlag;
using StageKernel::SymbolOption;

using GenOption = StageKernel::GenOption<EnumSymbolRole>;
using RuleItem = StageKernel::RuleItem<GenOption>;
using Rule = StageKernel::Rule<RuleItem>;
using JsonRule_Engine = StageKernel::JsonRule_Engine<Rule>;

} // namespace Tarvo::StageScene_v2
