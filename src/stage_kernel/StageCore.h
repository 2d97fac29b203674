#pragma once
// What the data hub of every stage keeps of the spin in play, whichever engine plays it: the scene's state
// word and the spin's outcome flags, the result buffers that the generator fills and the evaluators score,
// the bet in force and the open spin batch. Each engine's hub is built on one and keeps the game's names
// for it (the scene's state word is the hub's own name, bound to `stageState`); code that both engines
// share takes the core.

#include <cstdint>
#include <vector>

#include "core/records/stage/SpinData.h"
#include "core/store/EnumStageSceneState.h"
#include "stage_kernel/EnumStageHitState.h"

namespace Tarvo::StageKernel {

struct StageCore {
    using Grid = std::vector<std::vector<int>>;

    // --- State words ---
    Lib::EnumStageSceneState stageState = Lib::EnumStageSceneState::Es_None;
    Lib::EnumStageSceneState nextState = Lib::EnumStageSceneState::Es_None; // takes effect with the next spin
    Lib::EnumStageSceneState preState = Lib::EnumStageSceneState::Es_None;
    EnumStageHitState hitState = EnumStageHitState::Es_None;
    EnumStageHitState hitFlag = EnumStageHitState::Es_None; // one-shot copies, consumed by CheckHitFlag

    // --- The bet in force, and the spin bar's idle times ---
    float betMoney = 0;
    int betLevel = 0;
    float betPerLine = 0;
    std::int64_t stopTime = 0;    // unix milliseconds: when the bar last became idle
    std::int64_t nonPlayTime = 0; // ms the bar stood idle between spins

    // --- Result buffers: per reel, the drawn window with its hidden cells, its copy for scoring, the
    // scrolling strip and its length, the window's symbols of this spin and of the last one; the
    // normal-spin and free-spin arrays behind them, whichever is in force ---
    Grid pReelFirst, pReelFirstHit, pReelSecond, pResultSymbol, pLastResultSymbol;
    std::vector<int> pReelSlotCount;
    Grid arrReelFirstNS, arrReelFirstHitNS, arrReelSecondNS, arrResultSymbolNS;
    std::vector<int> arrReelSlotCntNS;
    Grid arrReelFirstFS, arrReelFirstHitFS, arrReelSecondFS, arrResultSymbolFS;
    std::vector<int> arrReelSlotCntFS;

    // --- The open spin batch: the spin cycle adds to it, the room's settlement (act 11000) clears it ---
    Lib::SpinData spinData;

    // Es_Respin alone answers from nextState (a respin pending for the next spin); anything else from
    // the scene's state word.
    [[nodiscard]] bool CheckState(Lib::EnumStageSceneState state) const;
    void SetHitState(EnumStageHitState state);
    void RemoveHitState(EnumStageHitState state);
    // Answer, then clear: one part posts a request and another consumes it once.
    [[nodiscard]] bool CheckHitFlag(EnumStageHitState state);
    [[nodiscard]] bool IsScatterHit() const;
    // The bet converted by truncation.
    [[nodiscard]] int GetBetMoney() const;
};

} // namespace Tarvo::StageKernel
