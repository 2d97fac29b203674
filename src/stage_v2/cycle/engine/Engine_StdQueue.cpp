// The spin end and the engine's action queue: filled in a fixed order when the reels stop, then run one
// action per EvNg_Action until the cycle ends in a spin start, the idle line highlight or a feature.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/IWebHandler.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "game_server/dispatcher/LocalMath.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;
using Action = Engine_Std::EnumEngineAction;

namespace {
constexpr int kSound_Hit = 134;

// The batch's stake sum, or none when it would not fit its 32 bits (or the bet itself did not).
std::optional<int> StakeSum(int staked, int stake) {
    if (stake < 0) return std::nullopt;
    try {
        return Lib::LocalMath::ToInt(static_cast<std::int64_t>(staked) + stake);
    } catch (const std::range_error&) {
        return std::nullopt;
    }
}
} // namespace

// ----- Spin end -----

bool Engine_Std::LastFreeSpinPlayed() const {
    const StageSceneData* sd = sData();
    return HasFlag(sd->preState, SS::Es_FS) && HasFlag(sd->enumStageState, SS::Es_FS) &&
           !HasFlag(sd->nextState, SS::Es_Respin) && sd->fsCnt <= 0;
}

void Engine_Std::EvRgNg_SpinEn() {
    StageSceneData* sd = sData();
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

    sd->SetSpinbarAction(EnumSpinbarAction::Es_Boost);
    gd->lastWin = 0;
    gd->evTop_CoinChange = 0;
    spinMoney = 0;
    PayCheck();

    const bool J = sd->CheckHitFlag(HS::Es_JumboHit);
    actionQueue.clear();
    EventBag::Invoke(EnumEvent::EvNgCa_Check); // the win level of this spin is fixed now
    sd->udpAnalyticsData.stageSpin += 1;
    FillQueue(S, B, R, T, J);

    sd->scatterPayCurrent = sd->scatterPay;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    StartCoroutine(SpinEnCor());
}

void Engine_Std::FillQueue(bool S, bool B, bool R, bool T, bool J) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    const bool eoBonus = HasFlag(sd->opState, EnumStageOption::Eo_Bonus);
    const bool eoPlotBonus = HasFlag(sd->opState, EnumStageOption::Eo_PlotBonus);
    const int w = W();
    const bool inFs = HasFlag(sd->enumStageState, SS::Es_FS);

    // F: a big win may be presented at once, with nothing between the total highlight and its count-up.
    bool F = false;
    if (S || (B && eoBonus) || w > 0 || R || J) ActionEnQueue(Action::HitAction);
    if (sd->CheckHitFlag(HS::Es_5ofKind)) ActionEnQueue(Action::FiveOfKind);
    if (w >= 1) {
        ActionEnQueue(Action::TotalHighlight);
        F = true;
    }
    if (gd->levUp) {
        ActionEnQueue(Action::LevelUp);
        F = false;
    }
    if (gd->sLevUp) {
        gd->bsLevUp = true;
        gd->sLevUp = false;
    }
    if (J && !R) {
        ActionEnQueue(Action::Jackpot);
        F = false;
    }

    if (!inFs && !HasFlag(sd->enumStageState, SS::Es_Respin)) {
        sd->udpAnalyticsData.nsSpin += 1;
        if (HasBoostSpins()) gd->udpBoData.UseBoCnt(gd->currentBoostRate);
        sd->udpAnalyticsData.scatterSpin += 1;
        if (!HasBoostSpins()) {
            const std::string idx = std::to_string(sd->boostIdx);
            sd->umbdic["sp" + idx] += 1;
            if (sd->winLevel == Lib::EnumWinLevel::Ultra) sd->umbdic["u" + idx] += 1;
            if (sd->winLevel == Lib::EnumWinLevel::Mega) sd->umbdic["m" + idx] += 1;
            if (sd->winLevel == Lib::EnumWinLevel::Big) sd->umbdic["b" + idx] += 1;
        }
        // A stake that would carry the batch's 32-bit sum past its range settles the open batch first, so
        // the sum never wraps into a credit.
        const int stake = UtilNumber::TruncToInt(gd->betMoney);
        std::optional<int> staked = StakeSum(sd->spinData.uCoin, stake);
        if (!staked && stake >= 0) {
            Lib::SendAct(gData(), Lib::kActSpinBatch);
            staked = StakeSum(sd->spinData.uCoin, stake);
        }
        if (staked) {
            sd->spinData.uCoin = *staked;
        } else {
            Lib::GlobalData::SendError(Lib::TextFormat::Format(
                "spin stake not added to the batch. staked {0}, stake {1}", sd->spinData.uCoin, stake));
        }
    }
    if (!inFs && gd->isRateCheck) {
        if (gd->rateSpinCnt < gd->evaluation.minSpin) {
            gd->rateSpinCnt += 1;
        } else {
            gd->isRateCheck = false;
        }
    }

    // Total-paid free spins credit their run at its end, not spin by spin.
    if (!(inFs && sd->jsonRule_Engine.rule.bonusFS.totalMoney)) {
        const std::int64_t won = gd->lastWin;
        Lib::StageInfoComm* comm = sd->userStage ? &sd->userStage->comm.sInfo : nullptr;
        if (sd->winLevel > Lib::EnumWinLevel::Normal && F) {
            sd->hitState |= HS::Es_BigWinHit;
            sd->spinData.bEarn += won;
            if (comm) comm->bEarn += won;
        }
        sd->spinData.gCoin += won;
        if (comm) comm->wEarn += won;
        ActionEnQueue(Action::CoinAction);
    }

    if (R) {
        if (S) {
            // The respin comes first: the spins that the scatter just added are taken back.
            sd->hitState &= ~HS::Es_ScatterCurrent;
            sd->fsCnt = std::max(0, sd->fsCnt - sd->scatterPay);
        }
        ActionEnQueue(Action::Respin);
        ActionEnQueue(Action::CycleEnd);
        ActionEnQueue(Action::SpinStart);
    } else if (S && !(B && eoPlotBonus)) {
        ActionEnQueue(T ? Action::Retrigger : Action::FreeSpin);
    } else if (LastFreeSpinPlayed()) {
        ActionEnQueue(Action::FreeSpinEnd);
        if (B) sd->enumStageState |= SS::Es_BonusNext;
    } else if (!B || (eoPlotBonus && inFs)) {
        ActionEnQueue(Action::CycleEnd);
        const bool selectWaits = sd->jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select &&
                                 sd->fsCnt >= sd->fsMax;
        const bool next = HasFlag(sd->enumStageState, SS::Es_Auto) ||
                          (HasFlag(sd->nextState, SS::Es_FS) && !selectWaits);
        ActionEnQueue(next ? Action::SpinStart : Action::Highlight);
    } else {
        sd->enumStageState |= SS::Es_BonusNext;
        if (S && !T) {
            ActionEnQueue(Action::FreeSpin);
        } else {
            ActionEnQueue(Action::BonusGame);
            sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
        }
    }
}

void Engine_Std::ActionEnQueue(EnumEngineAction action) {
    StageSceneData* sd = sData();
    actionQueue.push_back(action);
    if (!sd) return;
    switch (action) {
    case Action::FreeSpin:
        sd->nextState |= SS::Es_FS;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
        sd->enumGen = HasBoostSpins() ? EnumGenState::Es_BoFS : EnumGenState::Es_FS;
        break;
    case Action::FreeSpinEnd:
        // The first normal-spin result is drawn now, so the spin end does not draw again.
        fsEndDrawn_ = true;
        if (sd->reports.sendFSUdpAnalytics) sd->reports.sendFSUdpAnalytics();
        sd->nextState &= ~SS::Es_FS;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Ns);
        sd->SetNS();
        EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
        sd->SetGenData();
        EventBag::Invoke(EnumEvent::EvGn_Gen);
        break;
    case Action::Jackpot:
        Lib::SendAct(gData(), Lib::kActSpinBatch); // the open batch is settled before the jackpot shows
        break;
    default: break;
    }
}

engine::Routine Engine_Std::SpinEnCor() {
    co_await WaitPause();
    StageSceneData* sd = sData();
    if (!sd) co_return;
    sd->preState = sd->enumStageState;
    const bool scatter = HasFlag(sd->hitState, HS::Es_ScatterCurrent);
    const bool bonus = HasFlag(sd->hitState, HS::Es_BonusCurrent);
    // The retrigger mark outlives its presentation; only a scatter of this spin retriggers.
    const bool retrigger = scatter && HasFlag(sd->hitState, HS::Es_Retrigger);
    if (scatter || bonus) sd->enumStageState &= ~SS::Es_Play;
    if (!HasFlag(sd->enumStageState, SS::Es_FS) && !HasFlag(sd->enumStageState, SS::Es_Auto))
        EventBag::Invoke(EnumEvent::EvSn_WaitMainBGM);

    const bool eoPlotBonus = HasFlag(sd->opState, EnumStageOption::Eo_PlotBonus);
    // Free spins that start draw their own first result; the last free spin drew when it was queued. A plot
    // bonus that came due on the scatter's spin waits for the run (the queue holds the run's start): a result
    // drawn now would be judged as a free spin's on the normal reels, and its scatters taken for a retrigger.
    const bool fsStarts = scatter && !retrigger && (!bonus || !eoPlotBonus || Queued(Action::FreeSpin));
    // Its own award may already count the spins of a new run, so the queue, not the count, tells.
    const bool fsEnded = std::exchange(fsEndDrawn_, false);
    if (fsStarts || fsEnded) {
        if (HasFlag(sd->opState, EnumStageOption::Eo_Bonus)) sd->hitState &= ~HS::Es_BonusHit;
        sd->hitState &= ~(HS::Es_ScatterHit | HS::Es_Retrigger | HS::Es_JumboHit);
    } else {
        sd->SetGenData();
        EventBag::Invoke(EnumEvent::EvGn_Gen);
    }
    EventBag::Trigger(EnumEvent::EvNgRg_AfterActionSt);
}

// ----- Running the queue -----

engine::Routine Engine_Std::ActionCor() {
    if (actionQueue.empty()) co_return;
    co_await WaitPause();
    if (actionQueue.empty()) co_return;
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    const Action action = actionQueue.front();
    actionQueue.pop_front();
    const bool plot = HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot);

    switch (action) {
    case Action::SpinStart:
        if (spinCancel) {
            spinCancel = false;
            FSMHighlight();
            break;
        }
        gd->UdpCheckStart(EnumActionState::Engine_SpinStart, 5);
        if (W() == 0 && sd->CheckHitFlag(HS::Es_NoFastSpin)) co_await engine::WaitForSeconds(gd->reel.autoSpinTi);
        EventBag::Invoke(EnumEvent::EvUI_Spin);
        break;
    case Action::NormalSpin:
        gd->UdpCheckStart(EnumActionState::Engine_NormalSpin, 5);
        EventBag::Trigger(EnumEvent::EvPlay_ChangeNS);
        break;
    case Action::FreeSpin:
    case Action::Retrigger:
        gd->UdpCheckStart(EnumActionState::Engine_FreeSpin, 10);
        EventBag::Trigger(EnumEvent::EvNgSc_PlayScatterSt);
        break;
    case Action::Respin:
        gd->UdpCheckStart(EnumActionState::Engine_Respin, 5);
        EventBag::Trigger(EnumEvent::EvNgRs_PlayRespinSt);
        break;
    case Action::BonusGame:
        sd->enumStageState |= SS::Es_BonusReady;
        sd->bonusAction |= EnumBonusAction::Es_Appear;
        gd->UdpCheckStart(EnumActionState::Engine_BonusGame, 20);
        EventBag::Trigger(plot ? EnumEvent::EvNgPl_Bonus : EnumEvent::EvNgBn_PlayBonusSt);
        break;
    case Action::TotalHighlight: co_await TotalHighlightWait(); break;
    case Action::Highlight: FSMHighlight(); break;
    case Action::CoinAction:
        gd->lastWin = spinMoney;
        if (HasFlag(sd->enumStageState, SS::Es_FS) && sd->gameId == 500) EventBag::Invoke(EnumEvent::EvCa_NoBigwin);
        gd->UdpCheckStart(EnumActionState::Engine_CoinAni, 5);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
        EventBag::Invoke(EnumEvent::EvCa_Bigwin);
        break;
    case Action::Jackpot: EventBag::Trigger(EnumEvent::EvNgJp_PlayJackpotSt); break;
    case Action::LevelUp: Lib::SendAct(gData(), Lib::kActSpinBatch); break;
    case Action::FreeSpinEnd:
        gd->UdpCheckStart(EnumActionState::Engine_FreeSpinEnd, 5);
        StartCoroutine(EndFreeSpin());
        break;
    case Action::CycleEnd: RunCycleEnd(); break;
    case Action::HitAction:
        EventBag::Trigger(EnumEvent::EvNgEp_PlayHitAnimation);
        EventBag::Trigger(EnumEvent::EvNg_Action);
        break;
    case Action::FiveOfKind:
        EventBag::Trigger(EnumEvent::EvPop_5ofKindNotice);
        EventBag::Trigger(EnumEvent::EvNg_Action);
        break;
    default: break; // the actions that nothing queues do nothing
    }
}

engine::Routine Engine_Std::TotalHighlightWait() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    PlaySound(kSound_Hit);
    sd->effectPlayCount = 0;
    sd->enumStageState |= SS::Es_HitAni;
    const bool fastNext = HasFlag(sd->opState, EnumStageOption::Eo_FastNextSpin);
    if (!actionQueue.empty()) {
        const Action next = actionQueue.front();
        if (next == Action::CycleEnd && fastNext) {
            const bool totalPaidFs = HasFlag(sd->enumStageState, SS::Es_FS) &&
                                     sd->jsonRule_Engine.rule.bonusFS.totalMoney;
            StartCoroutine(FastPlay(totalPaidFs && sd->fsMoney >= 1 ? 3.0f : 1.0f));
        } else if (next == Action::CoinAction && sd->winLevel == Lib::EnumWinLevel::Normal &&
                   (((HasFlag(sd->enumStageState, SS::Es_Auto) || actionQueue.size() >= 4) &&
                     !Queued(Action::BonusGame)) ||
                    fastNext)) {
            StartCoroutine(FastPlay(static_cast<float>(gd->bigWin.coinAniWait) * 0.001f));
        } else if (next == Action::BonusGame) {
            StartCoroutine(FastBonusStart());
        }
    }
    totalhighlight = true;
    // A stage where no highlight player hears the start has nothing to wait for: it ends at once.
    const bool heard = EventBag::ListenerCount(EnumEvent::EvNgEp_PlayTotalHighlightSt) > 0;
    EventBag::Invoke(EnumEvent::EvNgEp_PlayTotalHighlightSt);
    if (!heard) EvEpNg_PlayTotalHighlightEn();
    if (HasFlag(sd->hitState, HS::Es_BigWinHit) && !HasFlag(sd->preState, SS::Es_FS) && sd->fsCnt < 1) {
        // The big-win count-up starts while the total highlight still plays.
        co_await engine::WaitForSeconds(0.8f);
        EventBag::Trigger(EnumEvent::EvNg_Action);
    }
}

void Engine_Std::RunCycleEnd() {
    StageSceneData* sd = sData();
    sd->enumStageState |= SS::Es_Play;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    sd->SaveSettledSpin();
    if (HasFlag(sd->opState, EnumStageOption::Eo_Bonus) || HasFlag(sd->enumStageState, SS::Es_BonusReady) ||
        Queued(Action::BonusGame)) {
        if (actionQueue.size() == 2 && Queued(Action::BonusGame)) actionQueue.pop_front();
    } else {
        EventBag::Invoke(EnumEvent::EvNgPl_Check); // the plot may award its bonus now
        if (HasFlag(sd->hitState, HS::Es_BonusHit) &&
            !(HasFlag(sd->opState, EnumStageOption::Eo_PlotBonus) && HasFlag(sd->nextState, SS::Es_FS))) {
            sd->bonusBetweenCycles = false;
            actionQueue.clear();
            ActionEnQueue(Action::BonusGame);
            sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
        }
    }
    RunNextAction();
}

// ----- Count-up end, bonus requests and bonus end -----

void Engine_Std::EvCaNg_PlayEn() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    if (sd->winLevel == Lib::EnumWinLevel::Ultra) {
        if (Lib::IWebHandler* web = gd->webHandler.get()) web->SendUltraNoti(gd->ultraNoti);
    }
    if (sd->winLevel > Lib::EnumWinLevel::Normal && gd->buLevUp) {
        EventBag::Trigger(EnumEvent::Ev_LevelUpUI); // the spin bar's level-up step goes on with the queue
        return;
    }
    StartCoroutine(CoinActionWait(W() > 0 && sd->winLevel == Lib::EnumWinLevel::Normal));
}

void Engine_Std::EvNg_ActionBonus() {
    StageSceneData* sd = sData();
    if (!sd) return;
    const std::size_t queued = actionQueue.size();
    sd->bonusBetweenCycles = queued == 0;
    if (!HasFlag(sd->enumStageState, SS::Es_BonusReady) && !Queued(Action::BonusGame)) {
        ActionEnQueue(Action::BonusGame);
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
    }
    if (queued == 0) {
        // The cycle is idle: the bonus game starts at once.
        sd->effectQueue.clear();
        EventBag::Trigger(EnumEvent::EvNg_Action);
    }
}

void Engine_Std::EvBnNg_PlayBonusEn() {
    StageSceneData* sd = sData();
    if (sd && HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        EventBag::Trigger(EnumEvent::Ev_ResetPlot);
    EvBnNg_PlayBonusEnNoReset();
}

void Engine_Std::EvBnNg_PlayBonusEnNoReset() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    gd->UdpCheckStart(EnumActionState::Engine_BonusGameEnd, 5);
    sd->enumStageState &= ~SS::Es_BonusGame;
    sd->suState.state &= ~2;
    sd->enumStageState |= SS::Es_Play;
    if (autoCor) StopCoroutine(autoCor);
    autoCor = {};
    ActionEnQueue(Action::CycleEnd);
    // A respin the bonus's spin gave still comes: the cycle end that raised the bonus dropped its start.
    if (HasFlag(sd->enumStageState, SS::Es_Auto) || HasFlag(sd->nextState, SS::Es_FS) ||
        HasFlag(sd->nextState, SS::Es_Respin))
        ActionEnQueue(Action::SpinStart);
    if (!HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        EventBag::Invoke(EnumEvent::EvNet_UsrAll);
    gd->UdpCheckFinish(EnumActionState::Engine_BonusGameEnd);
    // Whatever game ran (a prize game of the multi bonus, a plot's own game), the top bar it slid away
    // comes back with the stage: left away, its home button would take no tap.
    EventBag::Trigger(EnumEvent::EvTop_Appear);
    StartCoroutine(BonusEndCor());
}

engine::Routine Engine_Std::BonusEndCor() {
    const StageSceneData* sd = sData();
    co_await engine::WaitForSeconds(sd ? sd->optBonusEndWaitTime : 0);
    EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

} // namespace Tarvo::StageScene_v2::Play
