#pragma once
// What a stage is doing, as a flag word; both stage engines share it, and the global store's stage hooks
// ask about it. A word "has" a state when every bit of the state is set.

#include "core/base/FlagWord.h"

namespace Tarvo::Lib {

enum class EnumStageSceneState : int {
    Es_None = 0,
    Es_Play = 1,
    Es_Pause = 2,
    Es_Spin = 4,
    Es_HitAni = 8,
    Es_FS = 256,
    Es_Respin = 512,
    Es_Bigwin = 1024,
    Es_BonusGame = 2048,
    Es_BonusNext = 4096,
    Es_BonusReady = 8192,
    Es_Auto = 65536,
    Es_Spinbar = 131072,
    Es_BetMenu = 262144,
    Es_AutoMenu = 524288,
    Es_PayTable = 16777216,
    Es_PlotAction = 33554432,
    Es_ExpandSpin = 67108864,
    Es_ShutDownWait = 134217728,
    Es_PlotStop = 268435456,
};

template <>
struct IsFlagWord<EnumStageSceneState> : std::true_type {};

// Win levels of the last win, plain values.
enum class EnumWinLevel : int { Normal = 0, Big = 1, Mega = 2, Ultra = 3 };

} // namespace Tarvo::Lib
