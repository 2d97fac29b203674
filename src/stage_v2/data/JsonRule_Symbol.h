#pragma once
// The symbol rules and symbol pictures of an engine-v2 stage, in the form every stage keeps.

#include "stage_kernel/records/JsonRule_Symbol.h"
#include "stage_v2/data/RuleEnums.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::ChangeSymbolRule;
using StageKernel::HighlightView;
using StageKernel::JsonRule_Symbol;
using StageKernel::SymbolDicItem;
using StageKernel::SymbolRule;

} // namespace Tarvo::StageScene_v2
