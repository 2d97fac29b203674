// The spin end and the engine's queue: the stake and the win into the open batch, the actions queued in a
// fixed order, the settlements the queue asks for, the cycle end and the bonus end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/settings/BetSetting.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;
using Action = Engine_Std::EnumEngineAction;

namespace {
// A batch sum that would pass its range stays at its end, reported, rather than wrap.
int AddToBatch(int sum, std::int64_t add, const char* what) {
    const std::int64_t r = static_cast<std::int64_t>(sum) + add;
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min()) {
        Lib::GlobalData::SendError(Lib::TextFormat::Format("spin batch {0} out of range: {1} + {2}", what, sum, add));
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}
} // namespace

// ----- Spin end -----

void Engine_Std::DropLeftoverQueue() {
    if (!actionQueue.empty())
        engine::Log::Error(Lib::TextFormat::Format("action queue not empty, count {0}", actionQueue.size()));
    actionQueue.clear();
}

void Engine_Std::BookBatch() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    const bool inFs = HasFlag(sd->stageSceneState, SS::Es_FS);
    if (!inFs && !HasFlag(sd->stageSceneState, SS::Es_Respin))
        sd->spinData.uCoin = AddToBatch(sd->spinData.uCoin, UtilNumber::TruncToLong(gd->betMoney), "stake");
    pendingWin_ = 0;
    if (inFs && sd->jsonRule_Engine.rule.bonusFS.totalMoney) return; // the run's total is settled at its end
    pendingWin_ = gd->lastWin - JackpotPart();                       // the jackpot part is settled on its own
    sd->spinData.gCoin += pendingWin_;
}

void Engine_Std::BookSpinAnalytics(bool inRespin) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!inRespin) {
        if (gd->udpCoinData && !gd->udpCoinData->item.empty()) {
            Lib::CoinAnalyticsData& coins = *gd->udpCoinData;
            std::vector<int>& perClass = coins.spnew[sd->gameId];
            if (perClass.empty()) perClass.assign(gd->bet.rate.size(), 0);
            StageKernel::EngineBook::AddAt(perClass, sd->stageClassLevel, 1);
            coins.spin += 1;
            const auto level = static_cast<float>(gd->usr.uInfo.lev);
            coins.bet[UtilNumber::TruncToInt(Lib::UtilMath::Divide(gd->betMoney, level, 0.0f))] += 1;
        }
        sd->udpAnalyticsData.nsSpin += 1;
        if (HasBoostSpins()) gd->udpBoData.UseBoCnt(gd->currentBoostRate);
        sd->udpAnalyticsData.scatterSpin += 1;
        if (!HasBoostSpins()) {
            const std::string idx = std::to_string(sd->boostIdx);
            sd->umbdic["sp" + idx] += 1;
            if (sd->winLevel == EnumWinLevel::Big) sd->umbdic["b" + idx] += 1;
            if (sd->winLevel == EnumWinLevel::Mega) sd->umbdic["m" + idx] += 1;
            if (sd->winLevel == EnumWinLevel::Ultra) sd->umbdic["u" + idx] += 1;
        }
    }
    if (gd->isRateCheck) {
        gd->rateSpinCnt += 1;
        if (gd->rateSpinCnt > gd->evaluation.minSpin) {
            gd->isRateCheck = false;
            gd->rateSpinCnt = 0;
        }
    }
}

void Engine_Std::FillQueue(bool S, bool B, bool R, bool T, bool J) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    const bool inFs = HasFlag(sd->stageSceneState, SS::Es_FS);
    // The stake and the win join the batch before anything queued below settles it.
    BookBatch();
    // F: a big win may be presented at once, with nothing between the total highlight and its count-up.
    const bool F = QueueWinActions(S, B, R, J);
    if (!inFs) BookSpinAnalytics(HasFlag(sd->stageSceneState, SS::Es_Respin));

    const std::int64_t won = gd->lastWin;
    Lib::StageInfoComm* comm = sd->userStage ? &sd->userStage->comm.sInfo : nullptr;
    if (sd->winLevel >= EnumWinLevel::Big && F) {
        sd->hitState |= HS::Es_BigWinHit;
        sd->spinData.bEarn += won;
        if (comm) comm->bEarn += won;
    }
    if (comm) comm->wEarn += won;
    ActionEnQueue(Action::CoinAction);
    QueueTail(S, B, R, T);
}

// ----- Settlements the queue asks for -----

void Engine_Std::SettleBatch() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    // This engine's settlement reply takes the settled coins, unless a level-up waits. Those coins hold the
    // win that the count-up has still to credit, so the device keeps them without it: the count-up then
    // credits it once.
    const bool takesCoins = !gd->levUp && sd->spinData.spinCnt > 0;
    Lib::SendAct(gd, Lib::kActSpinBatch);
    const bool settled = sd->spinData.spinCnt == 0;
    if (takesCoins && settled && pendingWin_ != 0) gd->usr.uInfo.coin -= pendingWin_;
}

void Engine_Std::BeforeNextDraw() {
    if (HasBoostSpins())
        if (StageSceneData* sd = sData()) sd->ChangeBoostGenIndex();
}

void Engine_Std::AfterNextDraw() {
    // A jackpot result drawn for the next spin: the open batch is settled before it is shown.
    if (StageSceneData* sd = sData(); sd && HasFlag(sd->hitState, HS::Es_JumboGenHit)) SettleBatch();
}

void Engine_Std::CoinActionStarted() {
    pendingWin_ = 0; // the count-up has credited it
    if (Queued(Action::BonusGame)) SettleBatch();
}

void Engine_Std::RunOtherAction(EnumEngineAction action) {
    if (action != Action::BonusGameEnd) return;
    if (Lib::GlobalData* gd = gData()) gd->UdpCheckStart(EnumActionState::Engine_BonusGameEnd, 5);
    EvBnNg_PlayBonusEn();
}

bool Engine_Std::FastNextTakesCoin() const { return !Queued(Action::Respin); }

void Engine_Std::EvNet_PeriodStop() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd || sd->nonGetMoney <= 0) return;
    // Leaving settles the batch, whose reply takes the settled coins with this win in them: it is credited
    // now, once, so that nothing on the way out credits it a second time.
    gd->usr.uInfo.coin += UtilNumber::TruncToLong(sd->nonGetMoney);
    sd->nonGetMoney = 0;
    pendingWin_ = 0;
}

// ----- Cycle end -----

void Engine_Std::RunCycleEnd() {
    StageSceneData* sd = sData();
    sd->stageSceneState |= SS::Es_Play;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    sd->SaveSettledSpin();
    if (!HasFlag(sd->opState, EnumStageOption::Eo_Bonus) && !HasFlag(sd->stageSceneState, SS::Es_BonusReady) &&
        !Queued(Action::BonusGame)) {
        EventBag::Invoke(EnumEvent::EvNgPl_Check); // the plot may award its bonus now
        if (HasFlag(sd->hitState, HS::Es_BonusHit) &&
            (!HasFlag(sd->opState, EnumStageOption::Eo_PlotBonus) || !HasFlag(sd->nextState, SS::Es_FS))) {
            actionQueue.clear();
            ActionEnQueue(Action::BonusGame);
            sd->SetSpinbarAction(EnumSpinbarAction::Es_Down);
        }
    }
    RunNextAction();
}

// ----- Bonus requests and bonus end -----

void Engine_Std::EvBnNg_PlayBonusEn() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    if (HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        EventBag::Trigger(EnumEvent::Ev_ResetPlot);
    sd->stageSceneState &= ~SS::Es_BonusGame;
    sd->suState.state &= ~2;
    sd->stageSceneState |= SS::Es_Play;
    if (autoCor) StopCoroutine(autoCor);
    autoCor = {};
    actionQueue.clear();
    ActionEnQueue(Action::CycleEnd);
    if (HasFlag(sd->stageSceneState, SS::Es_Auto) || HasFlag(sd->nextState, SS::Es_FS))
        ActionEnQueue(Action::SpinStart);
    EventBag::Invoke(EnumEvent::EvNet_UsrAll);
    gd->UdpCheckFinish(EnumActionState::Engine_BonusGameEnd);
    StartCoroutine(BonusEndCor());
}

} // namespace Tarvo::StageScene::Play
