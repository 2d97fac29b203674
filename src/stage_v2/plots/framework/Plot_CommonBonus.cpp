// A completed row: the bonus it marks or the letter it lights, the hand-over to the spin engine, the
// start of the row's pick-bonus game, and the reset when that game has ended.

#include <utility>

#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

using StageKernel::ShowOf;
using StageKernel::StateLength;

// ----- Completion -----

engine::Routine Plot_Common::Plot_Complete(int i) {
    if (isBonus || isRestart) co_return;
    PlotData& row = plotData[static_cast<std::size_t>(i)];
    if (row.plotComplete == EnumPlotComplete::Etc) isBonus = row.isBonus;
    const bool restart = MarkComplete(row);
    SaveLocal();
    Plot_Base* script = customPlot.get();
    if (row.mc1 && script) {
        co_await script->MoveComplete(row);
        if (row.isBonus) isBonus = true;
    } else if (engine::Animator* a = row.mc2.get()) {
        if (a->gameObject() && !a->gameObject()->activeSelf()) {
            a->gameObject()->SetActive(true);
            row.bmc2 = true;
        }
        if (Lib::UtilAnimator::HasParameter(a, completeHash)) a->SetTrigger(completeHash);
        else if (a->HasState(0, completeHash)) a->Play(completeHash);
    }
    if (restart && !row.mc1) BonusOn(row, 0);
    SaveLocal();
    StageSceneData* sd = sData.get();
    if (sd && isBonus && !HasFlag(sd->enumStageState, SS::Es_FS) && !HasFlag(sd->enumStageState, SS::Es_Auto) &&
        !HasFlag(sd->enumStageState, SS::Es_Spin) && !HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
        // The stage is idle: the plot asks for its bonus itself.
        sd->enumStageState &= ~SS::Es_Play;
        sd->SetHitState(HS::Es_BonusHit);
        sd->enumStageState |= SS::Es_BonusNext;
        EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
    }
    spinCount = 0;
}

// ----- Letters -----

void Plot_Common::BonusOn(PlotData& data, float waittime) {
    const int letters = static_cast<int>(bonusLetters.size());
    if (bonusIdx >= 0 && bonusIdx < letters) ShowOf(bonusLetters[static_cast<std::size_t>(bonusIdx)], true);
    ++bonusLevel;
    if (bonusIdx < letters - 1) ++bonusIdx;
    if (bonusLevel >= letters) isBonus = data.isBonus = true;
    const int i = IndexOf(data);
    if (i >= 0) StartCoroutine(BonusOnCor(i, waittime));
}

engine::Routine Plot_Common::BonusOnCor(int i, float waittime) {
    return LetterBonus(i, waittime, [this](PlotData& row) {
        row.waiting = false;
        return !(row.plotComplete == EnumPlotComplete::CollectRestart && bonusLevel >= maxBonusLevel);
    });
}

// ----- The engine's bonus action -----

void Plot_Common::Decline() {
    if (Lib::GlobalData* gd = gData.get()) gd->UdpCheckFinish(EnumActionState::Engine_BonusGame);
    if (StageSceneData* sd = sData.get()) {
        // No game takes the engine's bonus mark off: left set, it refuses every spin and keeps the
        // engine from asking the plot again, so a bonus still due would never start.
        sd->enumStageState &= ~SS::Es_BonusReady;
        sd->enumStageState |= SS::Es_Play;
    }
}

void Plot_Common::HoldForScatter() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // The engine's cycle waited on the game: it ends without it and hands the bar back, and the row stays
    // due for the next spin. With no run of the scatter still to come its mark would keep the bar waiting.
    heldForScatter = true;
    sd->RemoveHitState(HS::Es_BonusHit);
    sd->enumStageState &= ~SS::Es_BonusNext;
    if (!HasFlag(sd->enumStageState, SS::Es_FS) && !HasFlag(sd->nextState, SS::Es_FS))
        sd->hitState &= ~HS::Es_ScatterCurrent;
    sd->winLevel = Lib::EnumWinLevel::Normal;
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEnNoReset);
}

void Plot_Common::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const bool betweenCycles = std::exchange(sd->bonusBetweenCycles, false);
    if (noBonusFs && NoBonusNow()) {
        isBonus = false;
        sd->RemoveHitState(HS::Es_BonusHit);
        sd->enumStageState &= ~SS::Es_BonusNext;
        Decline();
        return;
    }
    if (sd->IsScatterHit()) {
        Decline();
        if (!betweenCycles) HoldForScatter();
        return;
    }
    if (isBonus || !customBonusGame) {
        StartCoroutine(BonusCor());
        return;
    }
    // An ordinary bonus hit on a stage with its own pick game.
    if (Bonus::BonusGame* g = customBonusGame.get()) g->SetEnabled(true);
    EventBag::Trigger(EnumEvent::EvNgBn_PlayBonusSt);
}

engine::Routine Plot_Common::BonusCor() {
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    for (;;) {
        const StageSceneData* sd = sData.get();
        Lib::GlobalData* gd = gData.get();
        if (!sd || !gd) co_return;
        if (!HasFlag(sd->enumStageState, SS::Es_Bigwin) && !HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) break;
        gd->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(waithalf);
    }
    int found = -1;
    for (std::size_t i = 0; i < plotData.size(); ++i)
        if (plotData[i].isBonus) {
            found = static_cast<int>(i);
            break;
        }
    StageSceneData* sd = sData.get();
    if (found < 0 || !sd) {
        // Nothing to start: hand the cycle back rather than let the bonus watch run out.
        if (sd) {
            isBonus = false;
            sd->RemoveHitState(HS::Es_BonusHit);
            sd->enumStageState &= ~SS::Es_BonusNext;
        }
        Decline();
        co_return;
    }
    PlotData& row = plotData[static_cast<std::size_t>(found)];
    sd->enumStageState &= ~SS::Es_Play;
    if (!sd->payRate.empty()) sd->currentPayRate = sd->payRate[0];
    if (!row.selPer.empty()) sd->currentSelPer = row.selPer;
    if (row.mb1) {
        if (Plot_Base* script = customPlot.get()) co_await script->MoveBonus(row);
    }
    if (row.mb2) {
        ShowOwner(row.mb2, true);
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds(StateLength(row.mb2));
        co_await Lib::UtilRoutine::WaitPopup();
        ShowOwner(row.mb2, false);
    } else {
        co_await Lib::UtilRoutine::WaitPopup();
    }
    bool started = true;
    if (Bonus::BonusGame* g = row.targetBonusGame.get()) {
        if (g->gameObject()) g->gameObject()->SetActive(true);
        g->SetEnabled(true);
        EventBag::Trigger(EnumEvent::Ev_StartBonus);
    } else if (customBonusGame) {
        EventBag::Trigger(EnumEvent::Ev_StartBonus);
    } else {
        started = false;
    }
    row.isBonus = false;
    row.bonusPlay = true;
    if (!started) {
        // No game to play: hand the cycle back rather than let the bonus watch run out.
        if (StageSceneData* s = sData.get()) {
            isBonus = false;
            s->RemoveHitState(HS::Es_BonusHit);
            s->enumStageState &= ~SS::Es_BonusNext;
        }
        Decline();
    }
    StartCoroutine(AfterBonus(found));
}

engine::Routine Plot_Common::AfterBonus(int i) {
    co_await engine::WaitForSeconds(5.0f);
    PlotData& row = plotData[static_cast<std::size_t>(i)];
    ShowOwner(row.moveObject, false);
    if (row.bmc2) ShowOwner(row.mc2, false);
}

// ----- Reset after the bonus -----

void Plot_Common::Ev_ResetPlot() {
    if (bonusLevel >= maxBonusLevel) bonusIdx = 0;
    Plot_Base* script = customPlot.get();
    bool intro = false;
    const bool anyPlayed = PutPlayedRowsBack(false, [script, &intro](PlotData&) {
        if (script) intro = script->ResetPlot();
    });
    for (PlotData& row : plotData)
        if (!row.midAction.empty()) row.midActionIdx = 0;
    ClearPending();
    EventBag::Trigger(EnumEvent::Ev_SaveStateNow);
    if (intro || !anyPlayed) StartCoroutine(GameStart());
}

} // namespace Tarvo::StageScene_v2::Play
