#pragma once
// What the data hub of either engine saves and restores alike of a room class's stage state: the bonus
// game and the plot filling their shares first, the record's common fields, and the scene's state word a
// restored stage opens with. Each engine adds its own fields, its free-spin record and its lock tables.

#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/store/EnumStageSceneState.h"
#include "engine/base/Clock.h"
#include "stage_kernel/StageState.h"

namespace Tarvo::StageKernel {

// Never in auto play, a spin, a respin or a ready bonus; playing unless in a bonus game; a big win is
// over, and its pause with it.
[[nodiscard]] Lib::EnumStageSceneState RestoredSceneState(Lib::EnumStageSceneState saved);

// The bonus game fills its share while one is under way, the plot always.
void ExportBonusAndPlot(Lib::EnumStageSceneState state);

// The fields both engines save alike, `genLevel` being the engine's level of the generation tables. The
// free-spin, held-cell and bonus records are cleared for the engine to fill and every locked reel unmarked;
// a bonus game that a big win shows is saved as over.
template <class Hub, class Level>
void FillSavedState(const Hub& h, Level& lv, int genLevel) {
    using SS = Lib::EnumStageSceneState;
    lv.pre = h.preState;
    lv.cur = h.stageState;
    lv.nstep = h.nStep;
    lv.hcnt = h.nsHitCnt;
    lv.scnt = h.nsSpinCnt;
    lv.gtlv = genLevel;
    if (h.boostIdx == 0) {
        lv.zcu = h.zeroCancelUsed;
        lv.zcw = h.zeroCancelWin;
    }
    if (Lib::UtilEnum::HasState(lv.cur, SS::Es_BonusGame) && Lib::UtilEnum::HasState(lv.cur, SS::Es_Bigwin))
        lv.cur &= ~SS::Es_BonusGame;
    StageStateTime(engine::Clock::UtcNowMs(), lv.tm);
    lv.ps = h.plotString;
    lv.fs.reset();
    lv.ls.reset();
    lv.bs.reset();
    lv.bonusPay = h.bonusPay;
    if (lv.lr)
        for (std::size_t i = 0; i < lv.lr->size(); ++i) (*lv.lr)[i] = false;
}

} // namespace Tarvo::StageKernel
