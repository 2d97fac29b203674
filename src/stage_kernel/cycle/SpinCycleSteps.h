/*
 * Carries a spin from the player's request to the next one, with control passing mainly through
 * events. Ev_Spin closes the previous cycle, switches the stage to its next state, books the spin
 * and tells the reels to start. After the spin end has filled actionQueue, each EvNg_Action starts
 * one coroutine that takes one entry, and the end of that entry's presentation asks for the next.
 * The steps share the hub's state flags, so the order in which flags are set, read and cleared
 * matters throughout.
 */
#pragma once
// The steps of the spin cycle (SpinCycle.h): the set-up, the spin start with its stake booking, the stops, the pause
// wait, the running of the queue's simple actions, the line highlight loop and the automatic next spin.
// Included once by each engine, where it makes its cycle.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_kernel/cycle/SpinCycle.h"

namespace Tarvo::StageKernel {

namespace SpinCycleSound {
constexpr int kBGM_Main = 1;
constexpr int kBGM_FS = 2;
} // namespace SpinCycleSound

// ----- Small helpers -----

template <class Names>
int SpinCycle<Names>::W() const {
    // A missing hub counts as zero, which callers read as a spin with nothing to highlight.
    const Hub* sd = sData();
    return sd ? static_cast<int>(sd->effectQueue.size()) : 0;
}

template <class Names>
bool SpinCycle<Names>::HasBoostSpins() const {
    const Lib::GlobalData* gd = gData();
    return gd && gd->usr.uExt.boCnt >= 1;
}

// Looks through the whole queue, not just its front. ActionCor pops an action before it runs it,
// so the running action is not found here.
template <class Names>
bool SpinCycle<Names>::Queued(EnumEngineAction action) const {
    return std::find(actionQueue.begin(), actionQueue.end(), action) != actionQueue.end();
}

template <class Names>
void SpinCycle<Names>::PlaySound(int type) {
    // The event carries no argument, so the type has to be set before it is invoked.
    SetSoundType(type);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
}

template <class Names>
void SpinCycle<Names>::StopSound(int type) {
    SetSoundType(type);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Stop);
}

// ----- Binding -----

template <class Names>
void SpinCycle<Names>::Awake() {
    Bind();
    EventRegister();
}

template <class Names>
void SpinCycle<Names>::OnApplicationPause(bool paused) {
    (void)paused;
    // Fills in a hub that Bind did not find; one already bound is kept.
    if (!sData_) sData_ = Hub::Instance();
}

template <class Names>
void SpinCycle<Names>::Bind() {
    gData_ = Lib::GlobalData::Instance();
    sData_ = Hub::Instance();
    if (Hub* sd = sData()) {
        // The hub's result popup asks for the auto close; a gone engine closes nothing.
        const engine::Ref<SpinCycle> self(this);
        Names::StartFsAutoClose(*sd) = [self] {
            if (SpinCycle* eng = self.get()) eng->StartCoroutine(eng->FSAutoClose());
        };
    }
}

// ----- Set-up -----

template <class Names>
void SpinCycle<Names>::StartCycle() {
    Hub* sd = sData();
    if (!sd) {
        engine::Log::Error("Engine_Std.Init: the stage has no data hub");
        return;
    }
    auto& rule = sd->jsonRule_Engine.rule;
    if (!HasFlag(sd->jsonRule_Engine.initOption.flagOption, Names::EnumInitFlag::NoFS)) {
        // A free-spin rule item without its own parts plays with the normal-spin ones.
        if (rule.fs.gen == decltype(rule.fs.gen){}) rule.fs.gen = rule.ns.gen;
        // Each part falls back on its own: a free-spin rule with its own gen but no reel or symbol
        // keeps the gen and takes the other two from the normal spin.
        if (rule.fs.reel == decltype(rule.fs.reel){}) rule.fs.reel = rule.ns.reel;
        if (rule.fs.symbol == decltype(rule.fs.symbol){}) rule.fs.symbol = rule.ns.symbol;
    }
    const bool restoredFs = HasFlag(sd->stageState, SS::Es_FS);
    // The first result is drawn on the normal-spin rule even when the stage was restored inside
    // free spins; baseRule moves to the free-spin rule only after the draw was invoked.
    sd->baseRule = &rule.ns;
    sd->preState &= ~SS::Es_FS;
    EventBag::Invoke(EnumEvent::EvGn_Gen);
    if (restoredFs) sd->baseRule = &rule.fs;
    // Ev_Spin refuses every spin while this flag is missing.
    sd->stageState |= SS::Es_Play;
    sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Boost);
}

// ----- Spin start -----

template <class Names>
void SpinCycle<Names>::Ev_Spin() {
    // Only the handle is dropped, the coroutine is not stopped: AutoStartNext may be the very
    // caller that asked for this spin.
    autoCor = {};
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    // Refused while the reels still spin or the stage is not open for play. The watch that the
    // queue's SpinStart began is finished here, as no spin will follow.
    if (HasFlag(sd->stageState, SS::Es_Spin) || !HasFlag(sd->stageState, SS::Es_Play)) {
        gd->UdpCheckFinish(EnumActionState::Engine_SpinStart);
        return;
    }
    // Replaces the whole state, so a mode prepared in nextState, such as Es_FS from a queued
    // FreeSpin, takes effect here and the checks below see the new spin's mode. Flags set in
    // stageState alone do not carry over.
    sd->stageState = sd->nextState;
    if (Queued(EnumEngineAction::CoinAction)) {
        // The previous win is credited even when its count-up never ran.
        gd->lastWin = spinMoney;
        gd->UdpCheckStart(EnumActionState::Engine_CoinAni, 5);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
    }
    // Must come after the search for CoinAction above, or an uncredited win would be dropped with
    // the queue.
    actionQueue.clear();
    ClearAction();
    Lib::AnalyticsData* an = EngineBook::Analytics(*sd);
    if (HasFlag(sd->stageState, SS::Es_FS)) {
        if (an) an->fsSpinCount += 1;
        PlaySound(SpinCycleSound::kBGM_FS);
        if (an) an->fsUsedCoin += sd->lineCount;
    } else {
        PlaySound(SpinCycleSound::kBGM_Main);
        BookCancelledPay();
        BookNormalSpin();
    }
    CheckAnalytics();
    EventBag::Trigger(EnumEvent::EvUI_JackpotCheck);
    EventBag::Invoke(EnumEvent::EvHt_SaveResult);
    if (!HasFlag(sd->stageState, SS::Es_FS)) EventBag::Invoke(EnumEvent::EvJp_SaveJackpot);
    // Comes last, so the booking is done and the saves are requested before the reels are told to
    // start.
    EventBag::Trigger(EnumEvent::EvNgRg_SpinSt);
}

template <class Names>
void SpinCycle<Names>::BookNormalSpin() {
    using Lib::UtilNumber;
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    Lib::User& usr = gd->usr;
    Lib::AnalyticsData* an = EngineBook::Analytics(*sd);
    // A respin skips SaveMoney and the spin counts of the hub and the user; the bet-level,
    // analytics and total counters below still include it.
    if (!HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Respin)) {
        sd->SaveMoney();
        if (an) an->bigbonusspin += 1;
        sd->spinData.spinCnt += 1;
        usr.uInfo.spinCnt += 1;
        if (sd->boostIdx == 0) {
            sd->zeroCancelUsed += EngineBook::Unsigned(UtilNumber::TruncToLong(sd->betMoney));
            sd->zeroCancelWin += EngineBook::Unsigned(sd->TotalPay());
        }
        if (sd->firstUpDown == 2) usr.uLoc.downBoCnt += 1;
    }
    // A bet level outside the table is not counted: with five entries, levels 0 to 4 count, while
    // -1 and 5 are skipped.
    if (sd->betLevel >= 0 && static_cast<std::size_t>(sd->betLevel) < sd->spinCounts.size())
        sd->spinCounts[static_cast<std::size_t>(sd->betLevel)] += 1;
    if (an) {
        an->nsUsedCoin += sd->lineCount;
        an->nsSpinCount += 1;
        an->nsHitSpinCount += 1;
        an->winCoin_bonus -= sd->lineCount;
        const int level = Names::GenLevIdx(*sd);
        // Boosted spins and a negative level stay out of the per-level figures.
        if (!HasBoostSpins() && level >= 0) {
            EngineBook::AddAt(an->gCnt, level, 1);
            EngineBook::AddAt(an->gOut, level, sd->lineCount);
        }
    }
    sd->totalSpinCount += 1;
    gd->ga_MoneySpinCount += 1;
}

// ----- Stops -----

template <class Names>
void SpinCycle<Names>::Ev_SpinStop() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_SpinStop);
}

template <class Names>
void SpinCycle<Names>::Ev_AutoStop() {
    // Stops an automatic spin that is still waiting out its delay.
    if (autoCor) StopCoroutine(autoCor);
    autoCor = {};
    Hub* sd = sData();
    if (!sd) return;
    if (!HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Spin)) StopSound(SpinCycleSound::kBGM_Main);
    // A SpinStart already queued stays there; spinCancel makes ActionCor show the line highlight
    // in its place. After a respin hit it is left alone, because that start belongs to the respin.
    if (Queued(EnumEngineAction::SpinStart) && !HasFlag(sd->hitState, EnumStageHitState::Es_RespinHit))
        spinCancel = true;
}

// ----- Pause wait -----

template <class Names>
bool SpinCycle<Names>::Paused() const {
    const Hub* sd = sData();
    const Lib::GlobalData* gd = gData();
    return (sd && HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Pause)) ||
           (gd && Lib::UtilEnum::HasState(gd->topState, Lib::EnumTopState::Es_Popup));
}

template <class Names>
engine::Routine SpinCycle<Names>::WaitPause() {
    if (!Paused()) co_return;
    // A popup wait that already extends the watchdog this half second keeps doing it for us.
    const bool extendedElsewhere = Lib::UtilRoutine::playonce();
    // Each round adds the half second it waits, so a pause of 10 s takes about twenty rounds and
    // adds about 10 s, and does not use up a 5 s watch.
    while (Paused()) {
        if (!extendedElsewhere)
            if (Lib::GlobalData* gd = gData()) gd->UdpCheckExtendAll(0.5f);
        co_await Lib::UtilRoutine::waithalf;
    }
}

// ----- Running the queue -----

template <class Names>
void SpinCycle<Names>::EvNg_Action() {
    RunNextAction();
}

// Every call takes one more action off the queue, so two calls for the same step would skip a
// presentation. That is why competing callers ask TakeTotalAdvance first.
template <class Names>
void SpinCycle<Names>::RunNextAction() {
    StartCoroutine(ActionCor());
}

template <class Names>
engine::Routine SpinCycle<Names>::FastPlay(float wait) {
    // Scatters still to be shown (a run's start or a retrigger) keep the next spin from starting under them.
    const bool scatterNext = Queued(EnumEngineAction::FreeSpin) || Queued(EnumEngineAction::Retrigger);
    // Es_Play lets Ev_Spin accept the player's next spin while this wait still runs.
    if (Hub* sd = sData(); sd && !scatterNext) sd->stageState |= Lib::EnumStageSceneState::Es_Play;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinEnd);
    co_await engine::WaitForSeconds(wait);
    // The total highlight's end may have moved the queue on meanwhile: the action it took is not run twice.
    if (TakeTotalAdvance()) RunNextAction();
}

// Lets one caller per total highlight move the queue on. TotalHighlightWait resets the mark to
// false; the first call swaps in true and returns true, later calls find true and return false.
// Without kOneTotalAdvance every caller gets true, and the callers' own conditions decide.
template <class Names>
bool SpinCycle<Names>::TakeTotalAdvance() {
    if constexpr (!Names::kOneTotalAdvance) return true;
    return !std::exchange(totalAdvanceTaken_, true);
}

template <class Names>
engine::Routine SpinCycle<Names>::FastBonusStart() {
    co_await engine::WaitForSeconds(1);
    // Without this flag EvEpNg_PlayHighlightEn does not play the highlight again.
    if (Hub* sd = sData()) sd->stageState &= ~Lib::EnumStageSceneState::Es_HitAni;
    if (TakeTotalAdvance()) RunNextAction();
}

// ----- Line highlights -----

template <class Names>
void SpinCycle<Names>::FSMHighlight() {
    if (W() == 0) return;
    StartCoroutine(HighlightLoop());
}

// Waits frame by frame until EvEpNg_PlayTotalHighlightEn clears totalhighlight, so the line
// highlights do not start under the total one. It plays one highlight; the repetition comes from
// EvEpNg_PlayHighlightEn.
template <class Names>
engine::Routine SpinCycle<Names>::HighlightLoop() {
    while (totalhighlight) co_await engine::NextFrame{};
    PlayHighlight();
}

template <class Names>
void SpinCycle<Names>::PlayHighlight() {
    Hub* sd = sData();
    if (!sd) return;
    if (!HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Spin)) {
        Lib::EventBag::Invoke(Lib::EnumEvent::EvNgEp_PlayHighlightSt);
    } else {
        // The reels already spin, so the repetition is ended instead of played on.
        sd->stageState &= ~Lib::EnumStageSceneState::Es_HitAni;
    }
}

template <class Names>
void SpinCycle<Names>::EvEpNg_PlayHighlightEn() {
    Hub* sd = sData();
    if (!sd) return;
    // preState is the copy SpinEnCor took at the spin end, so a difference means that auto play
    // came on after it.
    if (HasFlag(sd->stageState, SS::Es_Auto) && !HasFlag(sd->preState, SS::Es_Auto)) {
        // Auto play was switched on while the loop played.
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
        return;
    }
    sd->effectPlayCount += 1;
    // The count runs from 0 to W() inclusive: with three entries it goes 1, 2, 3, and the next
    // step gives 4, which wraps to 0.
    if (sd->effectPlayCount > W()) sd->effectPlayCount = 0;
    if (HasFlag(sd->stageState, SS::Es_HitAni)) PlayHighlight();
}

template <class Names>
void SpinCycle<Names>::EvEpNg_PlayTotalHighlightEn() {
    Hub* sd = sData();
    if (!sd) return;
    sd->effectPlayCount += 1;
    // Releases a HighlightLoop that waits for the total highlight.
    totalhighlight = false;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    if constexpr (Names::kOneTotalAdvance) {
        // The fast advance or the big win's early count-up may have moved the queue on already.
        if (TakeTotalAdvance()) EventBag::Trigger(EnumEvent::EvNg_Action);
    } else if (HasFlag(sd->hitState, HS::Es_BigWinHit)) {
        // Otherwise the 0.8 s wait of the total highlight has moved the queue on already.
        if (!actionQueue.empty() && actionQueue.front() == EnumEngineAction::CoinAction)
            EventBag::Trigger(EnumEvent::EvNg_Action);
    } else {
        EventBag::Trigger(EnumEvent::EvNg_Action);
    }
    // Cleared after the branches above have read it. When TotalHighlightWait calls this method
    // directly for want of a listener, the cleared flag also keeps its 0.8 s count-up wait from
    // starting.
    sd->hitState &= ~HS::Es_BigWinHit;
}

// ----- Count-up end, automatic next spin, clearing, big-win wait -----

template <class Names>
engine::Routine SpinCycle<Names>::CoinActionWait(bool wait) {
    // EvCaNg_PlayEn asks for the two seconds only for a normal win with something to highlight;
    // otherwise the queue moves on at once.
    if (wait) co_await engine::WaitForSeconds(2);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
}

template <class Names>
engine::Routine SpinCycle<Names>::AutoStartNext() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    // A spin marked Es_NoFastSpin takes the hit delay even when there is nothing to highlight.
    const bool hit = W() > 0 || sd->CheckHitFlag(EnumStageHitState::Es_NoFastSpin);
    co_await engine::WaitForSeconds(hit ? gd->reel.autoSpinTi : gd->reel.autoSpinNoHitTi);
    // A popup opened during the delay holds the spin back until it is gone.
    co_await Lib::UtilRoutine::WaitPopup();
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_Spin);
    // The coroutine is done, so Ev_AutoStop must not find a handle to stop.
    autoCor = {};
}

template <class Names>
void SpinCycle<Names>::StopAction() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvEp_StopHighlight);
    if (Hub* sd = sData()) sd->afterSpinState = Names::EnumAfterSpinState::Es_None;
}

template <class Names>
void SpinCycle<Names>::ClearAction() {
    // Cleared before the stop event, so a highlight end reported during the stop does not start
    // the next highlight.
    if (Hub* sd = sData()) sd->stageState &= ~Lib::EnumStageSceneState::Es_HitAni;
    StopAction();
}

template <class Names>
engine::Routine SpinCycle<Names>::BonusEndCor() {
    const Hub* sd = sData();
    co_await engine::WaitForSeconds(sd ? Names::BonusEndWaitTime(*sd) : 0);
    // The lock is restored before the queue's next action is asked for.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_RestoreLock);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
}

template <class Names>
engine::Routine SpinCycle<Names>::WaitBigWin(Lib::EnumEvent e) {
    // The hub is looked up anew on each check, and a missing one counts as no big win, so the wait
    // ends and the event is still triggered.
    auto bigwin = [this] {
        const Hub* sd = sData();
        return sd && HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Bigwin);
    };
    while (bigwin()) co_await engine::NextFrame{};
    Lib::EventBag::Trigger(e);
}

} // namespace Tarvo::StageKernel
