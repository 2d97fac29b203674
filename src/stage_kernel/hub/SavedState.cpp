#include "stage_kernel/hub/SavedState.h"

#include "core/base/FlagWord.h"

namespace Tarvo::StageKernel {

using SS = Lib::EnumStageSceneState;

SS RestoredSceneState(SS saved) {
    SS state = saved & ~SS::Es_Auto;
    if (!Lib::UtilEnum::HasState(state, SS::Es_BonusGame)) state |= SS::Es_Play;
    state &= ~(SS::Es_Spin | SS::Es_Respin | SS::Es_BonusReady);
    if (Lib::UtilEnum::HasState(state, SS::Es_Bigwin)) state &= ~(SS::Es_Bigwin | SS::Es_Pause);
    return state;
}

void ExportBonusAndPlot(SS state) {
    if (Lib::UtilEnum::HasState(state, SS::Es_BonusGame)) ExportStatePart(Lib::EnumEvent::Ev_ExportBonus, "bonus game");
    ExportStatePart(Lib::EnumEvent::Ev_ExportPlot, "plot");
}

} // namespace Tarvo::StageKernel
