#pragma once
// The forms an animated symbol over a reel row can play.

namespace Tarvo::StageKernel {

enum class EnumSymbolActionType : int {
    Normal = 0,
    Active = 1,
    ActiveFront = 2,
    FreeSpin = 3,
    ActiveFreeSpin = 4,
    Change = 5,
    StopActive = 6,
    Collect = 7,
};

} // namespace Tarvo::StageKernel
