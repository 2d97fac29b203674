// Free spins: the change into them (from the scatter's end, an option choice or the multi-bonus wheel),
// the retrigger, the end of the run with its settlement and result popup, the change back to normal
// spins, and the restore of a saved run when the stage opens.

#include <cmath>
#include <string>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_kernel/cycle/FreeSpinLook.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace EngineBook = StageKernel::EngineBook;

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;
using Action = Engine_Std::EnumEngineAction;

using StageKernel::FreeSpinLook::PlayAll;
using StageKernel::FreeSpinLook::SaveRunChange;
using StageKernel::FreeSpinLook::SetText;
using StageKernel::FreeSpinLook::ShowAll;

// ----- Into free spins -----

void Engine_Std::FreeSpin() {
    StageSceneData* sd = sData();
    if (!sd || SelectScatter()) return;        // the choice and the scatter's end handle it
    Lib::SendAct(gData(), Lib::kActSpinBatch); // the open batch is settled before free spins
    sd->enumStageState |= SS::Es_Play;
    bool starts = false;
    if (!HasFlag(sd->enumStageState, SS::Es_FS)) {
        if (HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
            // Free spins asked for while a bonus game runs are its prize: the bonus steps aside while
            // they play, so they start by themselves and the bar comes up to take them.
            bonusRun_ = true;
            sd->enumStageState &= ~SS::Es_BonusGame;
            sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
            EventBag::Invoke(EnumEvent::EvUI_SpinbarUp);
        }
        sd->enumStageState |= SS::Es_FS;
        sd->nextState |= SS::Es_FS;
        sd->enumGen = FsGen();
        // While the reels spin only the state words change.
        if (!HasFlag(sd->enumStageState, SS::Es_Spin)) {
            StartCoroutine(ChangeFreeSpin(false));
            SetFreeSpinData();
            EventBag::Invoke(EnumEvent::EvGn_Gen);
            starts = true;
        }
    }
    sd->fsHitCnt = 0;
    sd->fsSpinCnt = 0;
    if (starts) SaveRunChange(gData());
}

void Engine_Std::FsSelect(int index) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd || Lib::UtilEnum::HasState(gd->topState, Lib::EnumTopState::Es_Popup)) return;
    if (index < 0 || static_cast<std::size_t>(index) >= sd->optFsSelect.size()) {
        engine::Log::Warning("free-spin choice " + std::to_string(index) + " is not offered");
        return;
    }
    // The choice is open from the scatter's end until an option is taken: a tap after that (the run
    // under way, or no run at all) would restart the run's count.
    const bool inFs = HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS);
    if (!inFs || sd->fsMax != 0) {
        engine::Log::Warning("no free-spin choice is open");
        return;
    }
    const StageSceneData::FsSelect& option = sd->optFsSelect[static_cast<std::size_t>(index)];
    sd->selectedFs = index;
    sd->scatterPay = option.fsCnt;
    sd->multiplier = option.var;
    sd->fsCnt = option.fsCnt;
    sd->fsMax = option.fsCnt;
    EventBag::Trigger(EnumEvent::EvPlay_ChangeFS);
    StartCoroutine(ChangeFSCor(false));
}

engine::Routine Engine_Std::ChangeFreeSpin(bool restore) {
    StageSceneData* sd = sData();
    sd->enumStageState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    SetText(fsAmountText, restore ? std::string() : std::to_string(sd->fsMax));
    SetText(spinbarFSText, std::to_string(sd->fsMax));
    if (sd->stateSeams.hasSpin3Respin && sd->stateSeams.hasSpin3Respin())
        EventBag::Trigger(EnumEvent::EvRg_TransparentOn);
    ShowAll(FSObject, true);
    if (restore && SelectScatter() && sd->fsMax == 0) {
        // The option is still to be chosen.
        sd->nextState |= SS::Es_FS;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
        sd->enumGen = FsGen();
    } else {
        StartCoroutine(ChangeFSCor(restore));
    }
    co_await engine::NextFrame{};
}

bool Engine_Std::RunAutoStarts() const {
    const StageSceneData* sd = sData();
    const bool blocked = (autoCor && HasFlag(sd->enumStageState, SS::Es_Spin)) ||
                         HasFlag(sd->enumStageState, SS::Es_BonusGame) || HasFlag(sd->enumStageState, SS::Es_BonusNext);
    // A run whose package was just chosen starts at once.
    const bool choiceFirst = SelectScatter() && sd->fsMax == sd->fsCnt;
    return !blocked || choiceFirst;
}

// ----- Out of free spins -----

engine::Routine Engine_Std::EndFreeSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    sd->enumStageState &= ~SS::Es_Play;
    co_await engine::WaitForSeconds(2);
    (void)KeepRunEndBooks();
}

Engine_Std::RunEnd Engine_Std::KeepRunEndBooks() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return RunEnd::Result;
    gd->UdpCheckFinish(EnumActionState::Engine_FreeSpinEnd);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (bonusRun_) {
        // The bonus that gave the run takes over again: it shows the result and closes the run. Its
        // spins were paid as they were won; the total is settled as any run's. The result popup it
        // reuses shows this run's spins and total, not the last ordinary run's.
        sd->enumStageState |= SS::Es_BonusGame;
        FillResultTexts();
        EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
        gd->changeCoin = sd->fsTotalMoney;
        Lib::SendAct(gd, Lib::kActFreeSpinTotal);
        return RunEnd::Bonus;
    }
    if (sd->jsonRule_Engine.rule.bonusFS.totalMoney) {
        // The parts that close total-paid free spins show the result themselves.
        EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
        gd->changeCoin = sd->fsTotalMoney;
        Lib::SendAct(gd, Lib::kActFreeSpinTotal);
        return RunEnd::Total;
    }
    gd->changeCoin = sd->fsTotalMoney;
    Lib::SendAct(gd, Lib::kActFreeSpinTotal);
    ShowRunResult();
    return RunEnd::Result;
}

void Engine_Std::CloseFreeSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd || bonusRun_) return; // a bonus's run is closed by that bonus
    CloseRunState();
    if (sd->jsonRule_Engine.rule.bonusFS.totalMoney) {
        gd->changeCoin = sd->fsTotalMoney;
        if (sd->fsTotalMoney > 0) {
            gd->coinAniMoney = sd->fsTotalMoney;
            EventBag::Invoke(EnumEvent::EvCa_PlaySt); // the count-up of the run's total
        } else {
            // Nothing to count: taken for the end of a free-spin big win, an empty count-up would run the
            // queue twice and leave the bar off.
            EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
        }
    }
    ActionEnQueue(Action::NormalSpin);
    const bool autoPlay = HasFlag(sd->enumStageState, SS::Es_Auto);
    if (!autoPlay) EventBag::Invoke(EnumEvent::EvNgPl_Check);
    const bool noBonusSymbol = sd->jsonRule_Symbol.bonusId < 0;
    // A plot bonus that came due in the run starts once the change back to normal spins is through; until
    // then the bar takes no tap, or the spin it started would queue the same bonus a second time.
    const bool bonusDue = noBonusSymbol && HasFlag(sd->hitState, HS::Es_BonusHit);
    if (!bonusDue) {
        const bool next = autoPlay || (HasFlag(sd->nextState, SS::Es_FS) && sd->fsCnt > 0) ||
                          HasFlag(sd->hitState, HS::Es_ScatterCurrent) || HasFlag(sd->hitState, HS::Es_RespinHit);
        ActionEnQueue(next ? Action::SpinStart : Action::CycleEnd);
    }
    gd->evTop_CoinChange = static_cast<float>(sd->fsTotalMoney);
    const bool counting = sd->jsonRule_Engine.rule.bonusFS.totalMoney; // its count-up pays the total later
    sd->fsMoney = 0;
    sd->fsTotalMoney = 0;
    if (!bonusDue) sd->enumStageState |= SS::Es_Play;
    if (!counting) SaveRunChange(gd);
    StartCoroutine(WaitAndRunNext(autoWaitTime));
}

void Engine_Std::CloseFreeSpinBigwin() { StartCoroutine(WaitAndRunNext(autoWaitTime)); }

engine::Routine Engine_Std::WaitAndRunNext(float wait) {
    co_await engine::WaitForSeconds(wait);
    RunNextAction();
}

void Engine_Std::NormalSpin() {
    StageSceneData* sd = sData();
    if (!sd) return;
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    sd->fsMax = 0;
    if (std::exchange(bonusRun_, false)) {
        // The bonus has counted the run's total into its own.
        sd->fsMoney = 0;
        sd->fsTotalMoney = 0;
    }
    if (auto award = std::exchange(sd->fsAwardAfterRun, std::nullopt)) {
        sd->fsCnt = sd->fsMax = award->cnt;
        if (award->startMoney) {
            sd->fsMoney = award->fsMoney;
            sd->fsTotalMoney = award->fsTotalMoney;
        }
    }
    StartCoroutine(NormalSpinCor());
}

bool Engine_Std::QueueBonusAfterRun() {
    StageSceneData* sd = sData();
    if (!sd) return false;
    // The last free spin's own bonus is due as well: the normal result drawn at the run's end has taken
    // the bonus hit's place, but the spin left its bonus marked as current and next.
    const bool lastSpinBonus = HasFlag(sd->enumStageState, SS::Es_BonusNext) &&
                               HasFlag(sd->hitState, HS::Es_BonusCurrent);
    if (HasFlag(sd->enumStageState, SS::Es_BonusReady) || Queued(Action::BonusGame) ||
        !(HasFlag(sd->hitState, HS::Es_BonusHit) || lastSpinBonus))
        return false;
    sd->bonusBetweenCycles = false;
    actionQueue.clear();
    ActionEnQueue(Action::BonusGame);
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    return true;
}

void Engine_Std::AfterNormalSpinChange() {
    StageSceneData* sd = sData();
    if (!QueueBonusAfterRun() && !HasFlag(sd->enumStageState, SS::Es_Play) && actionQueue.empty()) {
        // The bonus held for was taken back meanwhile: the cycle ends and the bar comes back.
        sd->enumStageState |= SS::Es_Play;
        ActionEnQueue(Action::CycleEnd);
    }
}

// ----- Restore of a saved run -----

void Engine_Std::ImportFreeSpin() {
    if (!sData_) Bind();
    StageSceneData* sd = sData();
    if (!sd) return;
    if (sd->fsCnt > 0) sd->nextState |= SS::Es_FS;
    sd->enumGen = FsGen();
    StartCoroutine(ImportCor());
}

engine::Routine Engine_Std::ImportCor() {
    co_await ChangeFreeSpin(true);
    StageSceneData* sd = sData();
    if (!sd) co_return;
    if (sd->stateSeams.progressAdd) sd->stateSeams.progressAdd(0.2f);
    if (sd->fsCnt > 0 || (SelectScatter() && sd->fsMax == 0)) {
        EventBag::Invoke(EnumEvent::EvUI_FreeSpinMoney);
        ResumeRun();
        co_return;
    }
    if (sd->fsCnt < 0) {
        // A count below zero is no run to go on with: it ends with its result, so the stage is not left
        // in free spins that never end and the total won so far is shown and settled.
        Lib::GlobalData::SendError("free-spin restore: saved count " + std::to_string(sd->fsCnt) +
                                   " is below zero; the run ends with its result");
        sd->fsCnt = 0;
    }
    // Every free spin was played before the stage closed.
    if (sd->jsonRule_Engine.rule.bonusFS.totalMoney) {
        SetNormalSpinData();
        sd->SetGenData();
        EventBag::Trigger(EnumEvent::Ev_FreeSpinEn);
        EventBag::Invoke(EnumEvent::EvGn_Gen);
        co_return;
    }
    co_await ShowEndedRun(sd->stateSeams.loadingGaugeFull);
}

} // namespace Tarvo::StageScene_v2::Play
