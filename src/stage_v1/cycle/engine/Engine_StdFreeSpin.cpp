// Free spins: the change into them (after the scatter, or the player's choice of a package), the end of a
// run with its result popup, the change back to normal spins, and the restore of a saved run when the
// stage opens. Every change of a run reaches the device at once, with the player's coins of that moment.

#include <cstddef>
#include <string>

#include "core/base/SharedRandom.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_kernel/cycle/FreeSpinLook.h"
#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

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

namespace {
constexpr float kEndWait = 2;
constexpr float kImportProgress = 0.2f;
} // namespace

// This engine's run starts its total from zero too.
void Engine_Std::SetFreeSpinData() {
    sData()->fsTotalMoney = 0;
    SpinCycle::SetFreeSpinData();
}

// The free spin of the run on which the generator forces a win when the run has won nothing yet. The
// shared random source is left as it was.
void Engine_Std::PickForcedHitSpin() {
    StageSceneData* sd = sData();
    engine::Engine* e = engine::Engine::Current();
    if (!sd || !e || sd->fsForceHitRange.empty()) return;
    engine::Random& rnd = e->random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond()); // the clock's millisecond, or the game's seed
    const int i = rnd.Range(0, static_cast<int>(sd->fsForceHitRange.size()));
    sd->fsForceHitCurrent = sd->fsForceHitRange[static_cast<std::size_t>(i)];
    rnd.SetState(saved);
}

// ----- Into free spins -----

void Engine_Std::FreeSpin() {
    StageSceneData* sd = sData();
    if (!sd || SelectScatter()) return; // the package choice enters the run
    SettleBatch();                      // the open batch is settled before free spins
    PickForcedHitSpin();
    sd->stageSceneState |= SS::Es_Play;
    if (HasFlag(sd->stageSceneState, SS::Es_FS)) return;
    sd->stageSceneState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    sd->enumGen = FsGen();
    // While the reels turn only the state words change.
    if (HasFlag(sd->stageSceneState, SS::Es_Spin)) return;
    StartCoroutine(ChangeFreeSpin(false));
    SetFreeSpinData();
    EventBag::Invoke(EnumEvent::EvGn_Gen);
    SaveRunChange(gData());
}

void Engine_Std::FsSelect(int index) {
    StageSceneData* sd = sData();
    if (!sd) return;
    if (index < 0 || static_cast<std::size_t>(index) >= sd->fsSelect.size()) {
        engine::Log::Warning("free-spin choice " + std::to_string(index) + " is not offered");
        return;
    }
    // A package is chosen once the scatter's end has entered the run.
    if (!HasFlag(sd->stageSceneState, SS::Es_FS) && !HasFlag(sd->nextState, SS::Es_FS)) {
        engine::Log::Warning("no free-spin choice is open");
        return;
    }
    const StageSceneData::FsSelect& item = sd->fsSelect[static_cast<std::size_t>(index)];
    sd->scatterPay = item.fsCnt;
    sd->multiplier = static_cast<float>(item.var);
    sd->fsCnt = item.fsCnt;
    sd->fsMax = item.fsCnt;
    EventBag::Trigger(EnumEvent::EvPlay_ChangeFS);
    StartCoroutine(ChangeFSCor(false));
    SaveRunChange(gData());
}

engine::Routine Engine_Std::ChangeFreeSpin(bool isimport) {
    StageSceneData* sd = sData();
    sd->stageSceneState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    SetText(fsAmountText, isimport ? std::string() : std::to_string(sd->fsMax));
    SetText(spinbarFSText, std::to_string(sd->fsMax));
    if (!(isimport && SelectScatter())) ShowAll(FSObject, true);
    if (!SelectScatter()) StartCoroutine(ChangeFSCor(isimport));
    co_await engine::NextFrame{};
}

bool Engine_Std::RunAutoStarts() const {
    const StageSceneData* sd = sData();
    return (!autoCor || !HasFlag(sd->stageSceneState, SS::Es_Spin)) && !HasFlag(sd->stageSceneState, SS::Es_BonusGame);
}

// ----- Out of free spins -----

engine::Routine Engine_Std::EndFreeSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    gd->changeCoin = sd->fsTotalMoney;
    sd->stageSceneState &= ~SS::Es_Play;
    co_await engine::WaitForSeconds(kEndWait);
    gd->UdpCheckFinish(EnumActionState::Engine_FreeSpinEnd);
    // A process that dies now comes back to the run's result, not into the run.
    SaveRunChange(gd);
    if (sd->jsonRule_Engine.rule.bonusFS.totalMoney) {
        // The parts that pay the run's total show its result.
        EventBag::Trigger(EnumEvent::Ev_FreeSpinEn);
        co_return;
    }
    ShowRunResult();
}

void Engine_Std::CloseFreeSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    // A second press of the close button finds the run closed already.
    if (!sd || !gd || !HasFlag(sd->stageSceneState, SS::Es_FS)) return;
    CloseRunState();
    actionQueue.clear();
    ActionEnQueue(Action::NormalSpin);
    const bool autoPlay = HasFlag(sd->stageSceneState, SS::Es_Auto);
    if (!autoPlay) EventBag::Invoke(EnumEvent::EvNgPl_Check);
    const bool noBonusSymbol = sd->jsonRule_Symbol.bonusId < 0;
    if (!(noBonusSymbol && HasFlag(sd->hitState, HS::Es_BonusHit))) {
        // A bonus's prize run hands the stage back to that bonus: auto play spins again once the bonus has
        // ended, not while it still plays.
        const bool autoNext = autoPlay && !bonusRun_;
        const bool next = autoNext || HasFlag(sd->hitState, HS::Es_ScatterCurrent) ||
                          HasFlag(sd->hitState, HS::Es_RespinHit);
        ActionEnQueue(next ? Action::SpinStart : Action::CycleEnd);
    }
    gd->evTop_CoinChange = static_cast<float>(sd->fsTotalMoney);
    sd->fsMoney = 0;
    sd->fsTotalMoney = 0;
    gd->coinAniMoney = 0;
    sd->stageSceneState |= SS::Es_Play;
    SaveRunChange(gd);
    RunNextAction();
}

void Engine_Std::CloseFreeSpinBigwin() { RunNextAction(); }

void Engine_Std::NormalSpin() {
    if (!sData()) return;
    bonusRun_ = false;
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    StartCoroutine(NormalSpinCor());
}

void Engine_Std::AfterNormalSpinChange() {
    StageSceneData* sd = sData();
    if (!HasFlag(sd->stageSceneState, SS::Es_BonusReady) && !Queued(Action::BonusGame) &&
        HasFlag(sd->hitState, HS::Es_BonusHit)) {
        actionQueue.clear();
        ActionEnQueue(Action::BonusGame);
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    }
}

engine::Routine Engine_Std::ChangeNormalSpin_old() {
    StageSceneData* sd = sData();
    if (!sd) co_return;
    ShowAll(NSObject, true);
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    PlayAll(FSAnimation, "NS");
    EventBag::Trigger(EnumEvent::EvUI_Display);
    co_await engine::NextFrame{};
    if (HasFlag(sd->stageSceneState, SS::Es_Auto)) autoCor = StartCoroutine(AutoStartNext());
    co_await engine::WaitForSeconds(sd->FSChangeTime);
    ShowAll(FSObject, false);
}

// ----- Restore of a saved run -----

void Engine_Std::ImportFreeSpin() {
    if (!sData_) Bind();
    StageSceneData* sd = sData();
    if (!sd) return;
    if (sd->fsCnt > 0) {
        sd->nextState |= SS::Es_FS;
        sd->enumGen = FsGen();
    }
    StartCoroutine(ImportFSCor());
}

engine::Routine Engine_Std::ImportFSCor() {
    co_await ChangeFreeSpin(true);
    StageSceneData* sd = sData();
    if (!sd) co_return;
    if (sd->seams.progressAdd) sd->seams.progressAdd(kImportProgress);
    EventBag::Invoke(EnumEvent::EvUI_FreeSpinMoney);
    if (sd->fsCnt > 0) {
        ResumeRun();
        co_return;
    }
    if (sd->jsonRule_Engine.rule.bonusFS.totalMoney) {
        EventBag::Trigger(EnumEvent::Ev_FreeSpinEn);
        co_return;
    }
    // The run ended before the stage was left.
    co_await ShowEndedRun(sd->seams.loadingGaugeFull);
}

} // namespace Tarvo::StageScene::Play
