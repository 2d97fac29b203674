#pragma once
// The bonus hand-off of the plots that run without plot rows: a due bonus marked on the stage, the
// engine's bonus start refused while a spin runs or a scatter of the spin outside free spins is being
// played, and the wait for a big win or an open popup before a bonus starts. Main thread only.

#include "core/store/GlobalData.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play::PlotBonusGate {

// The stage's bonus hit and its next-step flag.
inline void MarkBonus(StageSceneData& sd) {
    sd.SetHitState(StageKernel::EnumStageHitState::Es_BonusHit);
    sd.stageState |= Lib::EnumStageSceneState::Es_BonusNext;
}

// The engine's bonus start comes too early: the bonus action is closed and nothing starts.
[[nodiscard]] inline bool Refused(const StageSceneData& sd, Lib::GlobalData* gd) {
    using SS = Lib::EnumStageSceneState;
    const bool early = (HasFlag(sd.hitState, StageKernel::EnumStageHitState::Es_ScatterCurrent) &&
                        !HasFlag(sd.preState, SS::Es_FS)) ||
                       HasFlag(sd.stageState, SS::Es_Spin);
    if (early && gd) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
    return early;
}

// A big win shows or a popup is open.
[[nodiscard]] inline bool Held(const StageSceneData* sd, const Lib::GlobalData* gd) {
    return (sd && HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Bigwin)) ||
           (gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup));
}

} // namespace Tarvo::StageScene::Play::PlotBonusGate
