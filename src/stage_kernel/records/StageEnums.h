#pragma once
// The flag words and plain states through which a stage's parts coordinate on the data hub; both engines
// keep the same members. A flag word holds several members at once; it "has" a value when every bit of
// the value is set.

#include "stage_kernel/EnumStageHitState.h"

namespace Tarvo::StageKernel {

enum class EnumSpinbarState : int {
    Es_None = 0,
    Es_Moving = 1,
    Es_Show = 2,
    Es_Active = 4,
    Es_Fs = 8,
    Es_Boost = 256,
    Es_BetSelect = 512,
    Es_AutoSelect = 1024,
};

enum class EnumSpinbarAction : int {
    Es_None = 0,
    Es_Up = 1,
    Es_Down = 2,
    Es_Active = 4,
    Es_InActive = 8,
    Es_Fs = 256,
    Es_Ns = 512,
    Es_Boost = 1024,
};

enum class EnumBonusState : int {
    Es_None = 0,
    Es_Manipulate = 1,
    Es_BigbonusWin = 2,
    Es_SelectEnable = 4,
    Es_WinBonusGame = 8,
    Es_CustomResult = 256,
};

enum class EnumBonusAction : int {
    Es_None = 0,
    Es_Appear = 1,
    Es_Next = 2,
    Es_Disappear = 4,
    Es_Result = 8,
    Es_Gauge = 256,
    Es_Cheat = 512,
};

enum class EnumReelState : int { Es_None = 0, Es_Spin = 1, Es_Respin = 64, Es_Locking = 256 };

// Plain values, not flags.
enum class EnumAfterSpinState : int { Es_None = 0, Es_Jackpot = 1, Es_Bonus = 2, Es_Highlight = 3 };

// Which generation table set is active.
enum class EnumGenState : int { Es_NS = 0, Es_FS = 1, Es_BoNS = 2, Es_BoFS = 3 };

enum class EnumStageOption : int {
    Eo_None = 0,
    Eo_FastSpin = 1,
    Eo_ChangeSymbol = 2,
    Eo_Jackpot = 4,
    Eo_Bonus = 8,
    Eo_Scatter = 16,
    Eo_Collect = 256,
    Eo_FastNextSpin = 512,
    Eo_PlotBonus = 1024,
    Eo_NoBonusFs = 2048,
};

} // namespace Tarvo::StageKernel

namespace Tarvo::Lib {
template <>
struct IsFlagWord<StageKernel::EnumSpinbarState> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumSpinbarAction> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumBonusState> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumBonusAction> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumReelState> : std::true_type {};
template <>
struct IsFlagWord<StageKernel::EnumStageOption> : std::true_type {};
} // namespace Tarvo::Lib
