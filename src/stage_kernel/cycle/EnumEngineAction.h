#pragma once
// The engine actions of a spin cycle: what the engine queues when the reels stop and runs one at a time,
// each handing control to the part that owns it. Both engines queue the same actions with the same values.

namespace Tarvo::StageKernel {

enum class EnumEngineAction : int {
    None = 0,
    SpinStart = 1,
    NormalSpin = 2,
    FreeSpin = 3,
    Retrigger = 4,
    Respin = 5,
    BonusGame = 6,
    SpecialHighlight = 7,
    TotalHighlight = 8,
    Highlight = 9,
    CoinAction = 10,
    SymbolAction = 11,
    Jackpot = 12,
    LevelUp = 13,
    BonusGameEnd = 14,
    FreeSpinEnd = 15,
    CycleEnd = 16,
    HitAction = 17,
    FiveOfKind = 18,
};

} // namespace Tarvo::StageKernel
