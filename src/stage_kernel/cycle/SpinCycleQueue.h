#pragma once
// The spin end and the engine's action queue (SpinCycle.h): the stopped spin's flags read once, the pay
// totalled, the queue filled and the next result drawn; then one action per EvNg_Action until the cycle
// ends in a spin start, the idle line highlight or a feature. Included once by each engine, where it makes
// its cycle.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/base/Clock.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_kernel/cycle/SpinCycle.h"

namespace Tarvo::StageKernel {

namespace SpinCycleSound {
constexpr int kSound_Hit = 134;
} // namespace SpinCycleSound

// ----- Spin end -----

template <class Names>
bool SpinCycle<Names>::LastFreeSpinPlayed() const {
    const Hub* sd = sData();
    return HasFlag(sd->preState, SS::Es_FS) && HasFlag(sd->stageState, SS::Es_FS) &&
           !HasFlag(sd->nextState, SS::Es_Respin) && sd->fsCnt <= 0;
}

template <class Names>
void SpinCycle<Names>::EvRgNg_SpinEn() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    sd->lastSpinTime = engine::Clock::UtcNowMs();
    fsEndDrawn_ = false;

    const bool S = sd->CheckHitFlag(HS::Es_ScatterHit);
    if (S) {
        sd->hitState |= HS::Es_ScatterCurrent;
    } else {
        sd->hitState &= ~HS::Es_ScatterCurrent;
    }
    bool B = sd->CheckHitFlag(HS::Es_BonusHit);
    if (B && bonusRun_) {
        // The bonus that gave this run still runs: the run's bonus symbols start no second one.
        sd->RemoveHitState(HS::Es_BonusHit);
        B = false;
    }
    if (B) sd->hitState |= HS::Es_BonusCurrent; // the bonus game clears it when it starts
    const bool R = sd->CheckHitFlag(HS::Es_RespinHit);
    const bool T = sd->CheckHitFlag(HS::Es_Retrigger);

    sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Boost);
    gd->lastWin = 0;
    gd->evTop_CoinChange = 0;
    spinMoney = 0;
    PayCheck();

    const bool J = sd->CheckHitFlag(HS::Es_JumboHit);
    DropLeftoverQueue();
    EventBag::Invoke(EnumEvent::EvNgCa_Check); // the win level of this spin is fixed now
    sd->udpAnalyticsData.stageSpin += 1;
    FillQueue(S, B, R, T, J);

    sd->scatterPayCurrent = sd->scatterPay;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    StartCoroutine(SpinEnCor());
}

template <class Names>
std::int64_t SpinCycle<Names>::JackpotPart() const {
    const Hub* sd = sData();
    const Lib::GlobalData* gd = gData();
    return !sd || !gd || HasFlag(sd->hitState, HS::Es_RespinHit) ? 0 : gd->jackpotWinMoney;
}

template <class Names>
void SpinCycle<Names>::PayCheck() {
    using EngineBook::BookFreeSpin;
    using EngineBook::Coins;
    using EngineBook::Trunc;
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    BeforePayCheck();
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    const std::int64_t J = JackpotPart();
    const auto& bonusFS = sd->jsonRule_Engine.rule.bonusFS;
    const bool inFs = HasFlag(sd->stageState, SS::Es_FS);
    const bool multipleMoney = bonusFS.type == decltype(bonusFS.type)::MultipleMoney;
    const int bet = Trunc(sd->betMoney);

    if (inFs && bonusFS.totalMoney) {
        // Free spins paid as one total: the pay rule is not asked.
        double X = static_cast<double>(J + sd->TotalPay());
        sd->fsMoney = Trunc(X);
        if (multipleMoney) X = sd->multiplier * X;
        gd->evTop_CoinChange = static_cast<float>(X);
        gd->lastWin = Coins(X);
        sd->fsTotalMoney += Trunc(X);
        TotalPaidSpinBooked();
        BookFreeSpin(*sd, X, bet, true);
        spinMoney = gd->lastWin;
        return;
    }

    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    double X = static_cast<double>(J + sd->TotalPay());

    if (inFs && multipleMoney) {
        sd->fsMoney = Trunc(X); // the base pay, before the multiplier
        X = sd->multiplier * X;
        const double total = static_cast<double>(gd->evTop_CoinChange) + X;
        gd->evTop_CoinChange = static_cast<float>(total);
        gd->lastWin = Coins(total);
        sd->fsTotalMoney += Trunc(X);
        sd->nonGetMoney = static_cast<float>(X);
        BookFreeSpin(*sd, X, bet, true);
        spinMoney = gd->lastWin;
        return;
    }

    if (HasBoostSpins()) X = sd->boMulti * X;
    // Pay steps may have added to the coin change already.
    const double total = static_cast<double>(gd->evTop_CoinChange) + X;
    gd->evTop_CoinChange = static_cast<float>(total);
    gd->lastWin = Coins(total);
    if (inFs) {
        sd->fsMoney = Trunc(total);
        sd->fsTotalMoney += Trunc(X);
    }
    sd->nonGetMoney = static_cast<float>(X);
    PaidSpinBooked(X, J, inFs);
    spinMoney = gd->lastWin;
}

template <class Names>
bool SpinCycle<Names>::QueueWinActions(bool S, bool B, bool R, bool J) {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    const bool eoBonus = HasFlag(sd->opState, Names::EnumStageOption::Eo_Bonus);
    const int w = W();
    bool F = false;
    if (S || (B && eoBonus) || w > 0 || R || J) ActionEnQueue(EnumEngineAction::HitAction);
    if (sd->CheckHitFlag(HS::Es_5ofKind)) ActionEnQueue(EnumEngineAction::FiveOfKind);
    if (w >= 1) {
        ActionEnQueue(EnumEngineAction::TotalHighlight);
        F = true;
    }
    if (gd->levUp) {
        ActionEnQueue(EnumEngineAction::LevelUp);
        F = false;
    }
    if (gd->sLevUp) {
        gd->bsLevUp = true;
        gd->sLevUp = false;
    }
    if (J && !R) {
        ActionEnQueue(EnumEngineAction::Jackpot);
        F = false;
    }

    return F;
}

template <class Names>
bool SpinCycle<Names>::SelectScatter() const {
    const Hub* sd = sData();
    if (!sd) return false;
    const auto type = sd->jsonRule_Pay.payNS.scatter.type;
    return type == decltype(type)::Select;
}

template <class Names>
typename Names::EnumGenState SpinCycle<Names>::FsGen() const {
    return HasBoostSpins() ? Names::EnumGenState::Es_BoFS : Names::EnumGenState::Es_FS;
}

template <class Names>
typename Names::EnumGenState SpinCycle<Names>::NsGen() const {
    return HasBoostSpins() ? Names::EnumGenState::Es_BoNS : Names::EnumGenState::Es_NS;
}

template <class Names>
void SpinCycle<Names>::QueueTail(bool S, bool B, bool R, bool T) {
    Hub* sd = sData();
    const bool eoPlotBonus = HasFlag(sd->opState, Names::EnumStageOption::Eo_PlotBonus);
    const bool inFs = HasFlag(sd->stageState, SS::Es_FS);
    if (R) {
        if (S) {
            // The respin comes first: the spins that the scatter just added are taken back.
            sd->hitState &= ~HS::Es_ScatterCurrent;
            sd->fsCnt = std::max(0, sd->fsCnt - sd->scatterPay);
        }
        ActionEnQueue(EnumEngineAction::Respin);
        ActionEnQueue(EnumEngineAction::CycleEnd);
        ActionEnQueue(EnumEngineAction::SpinStart);
    } else if (S && !(B && eoPlotBonus)) {
        ActionEnQueue(T ? EnumEngineAction::Retrigger : EnumEngineAction::FreeSpin);
    } else if (LastFreeSpinPlayed()) {
        ActionEnQueue(EnumEngineAction::FreeSpinEnd);
        if (B) sd->stageState |= SS::Es_BonusNext;
    } else if (!B || (eoPlotBonus && inFs)) {
        ActionEnQueue(EnumEngineAction::CycleEnd);
        // A run whose package is still to be chosen waits for the choice.
        const bool selectWaits = SelectScatter() && sd->fsCnt >= sd->fsMax;
        const bool next = HasFlag(sd->stageState, SS::Es_Auto) || (HasFlag(sd->nextState, SS::Es_FS) && !selectWaits);
        ActionEnQueue(next ? EnumEngineAction::SpinStart : EnumEngineAction::Highlight);
    } else {
        sd->stageState |= SS::Es_BonusNext;
        if (S && !T) {
            ActionEnQueue(EnumEngineAction::FreeSpin);
        } else {
            ActionEnQueue(EnumEngineAction::BonusGame);
            sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Down);
        }
    }
}

template <class Names>
void SpinCycle<Names>::ActionEnQueue(EnumEngineAction action) {
    Hub* sd = sData();
    actionQueue.push_back(action);
    if (!sd) return;
    switch (action) {
    case EnumEngineAction::FreeSpin:
        sd->nextState |= SS::Es_FS;
        sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Fs);
        sd->enumGen = HasBoostSpins() ? Names::EnumGenState::Es_BoFS : Names::EnumGenState::Es_FS;
        break;
    case EnumEngineAction::FreeSpinEnd:
        // The first normal-spin result is drawn now, so the spin end does not draw again.
        fsEndDrawn_ = true;
        SendFSUdpAnalytics();
        sd->nextState &= ~SS::Es_FS;
        sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Ns);
        sd->SetNS();
        EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
        sd->SetGenData();
        EventBag::Invoke(EnumEvent::EvGn_Gen);
        break;
    case EnumEngineAction::Jackpot:
        SettleBatch(); // the open batch is settled before the jackpot shows
        break;
    default: break;
    }
}

template <class Names>
void SpinCycle<Names>::SettleBatch() {
    Lib::SendAct(gData(), Lib::kActSpinBatch);
}

template <class Names>
float SpinCycle<Names>::FastCycleEndWait() const {
    const Hub* sd = sData();
    const bool totalPaidFs = HasFlag(sd->stageState, SS::Es_FS) && sd->jsonRule_Engine.rule.bonusFS.totalMoney;
    return totalPaidFs && sd->fsMoney >= 1 ? 3.0f : 1.0f;
}

template <class Names>
engine::Routine SpinCycle<Names>::SpinEnCor() {
    if (Paused()) co_await WaitPause();
    Hub* sd = sData();
    if (!sd) co_return;
    sd->preState = sd->stageState;
    const bool scatter = HasFlag(sd->hitState, HS::Es_ScatterCurrent);
    const bool bonus = HasFlag(sd->hitState, HS::Es_BonusCurrent);
    // The retrigger mark outlives its presentation; only a scatter of this spin retriggers.
    const bool retrigger = scatter && HasFlag(sd->hitState, HS::Es_Retrigger);
    if (scatter || bonus) sd->stageState &= ~SS::Es_Play;
    if (!HasFlag(sd->stageState, SS::Es_FS) && !HasFlag(sd->stageState, SS::Es_Auto))
        EventBag::Invoke(EnumEvent::EvSn_WaitMainBGM);
    BeforeNextDraw();

    const bool eoPlotBonus = HasFlag(sd->opState, Names::EnumStageOption::Eo_PlotBonus);
    // Free spins that start draw their own first result; the last free spin drew when it was queued. A plot
    // bonus that came due on the scatter's spin waits for the run (the queue holds the run's start): a result
    // drawn now would be judged as a free spin's on the normal reels, and its scatters taken for a retrigger.
    const bool fsStarts = scatter && !retrigger && (!bonus || !eoPlotBonus || Queued(EnumEngineAction::FreeSpin));
    // Its own award may already count the spins of a new run, so the queue, not the count, tells.
    const bool fsEnded = std::exchange(fsEndDrawn_, false);
    if (fsStarts || fsEnded) {
        if (HasFlag(sd->opState, Names::EnumStageOption::Eo_Bonus)) sd->hitState &= ~HS::Es_BonusHit;
        sd->hitState &= ~(HS::Es_ScatterHit | HS::Es_Retrigger | HS::Es_JumboHit);
    } else {
        sd->SetGenData();
        EventBag::Invoke(EnumEvent::EvGn_Gen);
        AfterNextDraw();
    }
    EventBag::Trigger(EnumEvent::EvNgRg_AfterActionSt);
}

template <class Names>
engine::Routine SpinCycle<Names>::ActionCor() {
    if (actionQueue.empty()) co_return;
    if (Paused()) co_await WaitPause();
    if (actionQueue.empty()) co_return;
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    const EnumEngineAction action = actionQueue.front();
    actionQueue.pop_front();
    const bool plot = HasFlag(sd->jsonRule_Engine.initOption.flagOption, Names::EnumInitFlag::Plot);

    switch (action) {
    case EnumEngineAction::SpinStart:
        if (spinCancel) {
            spinCancel = false;
            FSMHighlight();
            break;
        }
        gd->UdpCheckStart(EnumActionState::Engine_SpinStart, 5);
        if (W() == 0 && sd->CheckHitFlag(HS::Es_NoFastSpin)) co_await engine::WaitForSeconds(gd->reel.autoSpinTi);
        EventBag::Invoke(EnumEvent::EvUI_Spin);
        break;
    case EnumEngineAction::NormalSpin:
        gd->UdpCheckStart(EnumActionState::Engine_NormalSpin, 5);
        EventBag::Trigger(EnumEvent::EvPlay_ChangeNS);
        break;
    case EnumEngineAction::FreeSpin:
    case EnumEngineAction::Retrigger:
        gd->UdpCheckStart(EnumActionState::Engine_FreeSpin, Names::kFreeSpinWatch);
        EventBag::Trigger(EnumEvent::EvNgSc_PlayScatterSt);
        break;
    case EnumEngineAction::Respin:
        gd->UdpCheckStart(EnumActionState::Engine_Respin, 5);
        EventBag::Trigger(EnumEvent::EvNgRs_PlayRespinSt);
        break;
    case EnumEngineAction::BonusGame:
        sd->stageState |= SS::Es_BonusReady;
        sd->bonusAction |= Names::EnumBonusAction::Es_Appear;
        gd->UdpCheckStart(EnumActionState::Engine_BonusGame, Names::kBonusGameWatch);
        EventBag::Trigger(plot ? EnumEvent::EvNgPl_Bonus : EnumEvent::EvNgBn_PlayBonusSt);
        break;
    case EnumEngineAction::TotalHighlight: co_await TotalHighlightWait(); break;
    case EnumEngineAction::Highlight: FSMHighlight(); break;
    case EnumEngineAction::CoinAction:
        gd->lastWin = spinMoney;
        if (HasFlag(sd->stageState, SS::Es_FS) && sd->gameId == 500) EventBag::Invoke(EnumEvent::EvCa_NoBigwin);
        gd->UdpCheckStart(EnumActionState::Engine_CoinAni, 5);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
        EventBag::Invoke(EnumEvent::EvCa_Bigwin);
        CoinActionStarted();
        break;
    case EnumEngineAction::Jackpot: EventBag::Trigger(EnumEvent::EvNgJp_PlayJackpotSt); break;
    case EnumEngineAction::LevelUp: Lib::SettleBatchForLevelUp(*gd, sd->spinData.spinCnt > 0); break;
    case EnumEngineAction::FreeSpinEnd:
        gd->UdpCheckStart(EnumActionState::Engine_FreeSpinEnd, 5);
        StartCoroutine(EndFreeSpin());
        break;
    case EnumEngineAction::CycleEnd: RunCycleEnd(); break;
    case EnumEngineAction::HitAction:
        EventBag::Trigger(EnumEvent::EvNgEp_PlayHitAnimation);
        EventBag::Trigger(EnumEvent::EvNg_Action);
        break;
    case EnumEngineAction::FiveOfKind:
        EventBag::Trigger(EnumEvent::EvPop_5ofKindNotice);
        EventBag::Trigger(EnumEvent::EvNg_Action);
        break;
    default: RunOtherAction(action); break; // the cycle itself queues none of the others
    }
}

template <class Names>
engine::Routine SpinCycle<Names>::TotalHighlightWait() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    PlaySound(SpinCycleSound::kSound_Hit);
    sd->effectPlayCount = 0;
    sd->stageState |= SS::Es_HitAni;
    const bool fastNext = HasFlag(sd->opState, Names::EnumStageOption::Eo_FastNextSpin);
    if (!actionQueue.empty()) {
        const EnumEngineAction next = actionQueue.front();
        if (next == EnumEngineAction::CycleEnd && fastNext) {
            StartCoroutine(FastPlay(FastCycleEndWait()));
        } else if (next == EnumEngineAction::CoinAction && sd->winLevel == Lib::EnumWinLevel::Normal &&
                   (((HasFlag(sd->stageState, SS::Es_Auto) || actionQueue.size() >= 4) &&
                     !Queued(EnumEngineAction::BonusGame)) ||
                    (fastNext && FastNextTakesCoin()))) {
            StartCoroutine(FastPlay(static_cast<float>(gd->bigWin.coinAniWait) * 0.001f));
        } else if (next == EnumEngineAction::BonusGame) {
            StartCoroutine(FastBonusStart());
        }
    }
    totalhighlight = true;
    totalAdvanceTaken_ = false;
    // A stage where no highlight player hears the start has nothing to wait for: it ends at once.
    const bool heard = EventBag::ListenerCount(EnumEvent::EvNgEp_PlayTotalHighlightSt) > 0;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    if (!heard) EvEpNg_PlayTotalHighlightEn();
    if (HasFlag(sd->hitState, HS::Es_BigWinHit) && !HasFlag(sd->preState, SS::Es_FS) && sd->fsCnt < 1) {
        // The big-win count-up starts while the total highlight still plays.
        co_await engine::WaitForSeconds(0.8f);
        if (TakeTotalAdvance()) EventBag::Trigger(EnumEvent::EvNg_Action);
    }
}

template <class Names>
void SpinCycle<Names>::EvNg_ActionBonus() {
    Hub* sd = sData();
    if (!sd) return;
    const bool idle = actionQueue.empty();
    BonusAsked(idle);
    if (!HasFlag(sd->stageState, SS::Es_BonusReady) && !Queued(EnumEngineAction::BonusGame)) {
        ActionEnQueue(EnumEngineAction::BonusGame);
        sd->SetSpinbarAction(Names::EnumSpinbarAction::Es_Down);
    }
    if (idle) {
        // The cycle is idle: the bonus game starts at once.
        sd->effectQueue.clear();
        EventBag::Trigger(EnumEvent::EvNg_Action);
    }
}

template <class Names>
void SpinCycle<Names>::EvCaNg_PlayEn() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    if (sd->winLevel == Lib::EnumWinLevel::Ultra) PostUltraWin();
    if (sd->winLevel > Lib::EnumWinLevel::Normal && gd->buLevUp) {
        EventBag::Trigger(EnumEvent::Ev_LevelUpUI); // the spin bar's level-up step goes on with the queue
        return;
    }
    StartCoroutine(CoinActionWait(W() > 0 && sd->winLevel == Lib::EnumWinLevel::Normal));
}

} // namespace Tarvo::StageKernel
