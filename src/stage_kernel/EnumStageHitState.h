#pragma once
// The outcome flags of a spin, as a flag word: both stage engines keep the same members. A word "has" a
// value when every bit of the value is set.

#include "core/base/FlagWord.h"

namespace Tarvo::StageKernel {

enum class EnumStageHitState : int {
    Es_None = 0,
    Es_ScatterHit = 1,
    Es_Retrigger = 2,
    Es_BonusHit = 4,
    Es_RespinHit = 8,
    Es_JumboGenHit = 16,
    Es_BigWinHit = 256,
    Es_5ofKind = 512,
    Es_JumboHit = 1024,
    Es_NoFastSpin = 2048,
    Es_ScatterCurrent = 65536,
    Es_BonusCurrent = 131072,
};

// The game's bit operators, found by argument for the kernel's flag words.
using Lib::HasFlag;
using Lib::operator|;
using Lib::operator&;
using Lib::operator~;
using Lib::operator|=;
using Lib::operator&=;

} // namespace Tarvo::StageKernel

namespace Tarvo::Lib {
template <>
struct IsFlagWord<StageKernel::EnumStageHitState> : std::true_type {};
} // namespace Tarvo::Lib
