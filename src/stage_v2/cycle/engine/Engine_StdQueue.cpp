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
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/RateSetting.h"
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

void Engine_Std::FillQueue(bool S, bool B, bool R, bool T, bool J) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    const bool inFs = HasFlag(sd->enumStageState, SS::Es_FS);

    // F: a big win may be presented at once, with nothing between the total highlight and its count-up.
    const bool F = QueueWinActions(S, B, R, J);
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

    QueueTail(S, B, R, T);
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

// ----- Reports of the spin end, bonus requests and bonus end -----

void Engine_Std::SendFSUdpAnalytics() {
    if (StageSceneData* sd = sData(); sd && sd->reports.sendFSUdpAnalytics) sd->reports.sendFSUdpAnalytics();
}

void Engine_Std::PostUltraWin() {
    Lib::GlobalData* gd = gData();
    if (Lib::IWebHandler* web = gd ? gd->webHandler.get() : nullptr) web->SendUltraNoti(gd->ultraNoti);
}

void Engine_Std::BonusAsked(bool idle) {
    if (StageSceneData* sd = sData()) sd->bonusBetweenCycles = idle;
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

} // namespace Tarvo::StageScene_v2::Play
