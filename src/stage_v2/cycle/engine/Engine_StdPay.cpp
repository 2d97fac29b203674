// The pay totals of a stopped spin: the jackpot win joins the evaluator's total pay, the pay rule adjusts
// it (except in free spins paid as one total), the boost or free-spin multiplier applies, and the spin is
// booked into the free-spin totals and the analytics counters.

#include <cstdint>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace EngineBook = StageKernel::EngineBook;

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = Lib::EnumStageSceneState;

using EngineBook::BookFreeSpin;
using EngineBook::Coins;
using EngineBook::Nearest;
using EngineBook::Trunc;

void Engine_Std::PayCheck() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    // A respin hit pays no jackpot with it.
    const std::int64_t J = HasFlag(sd->hitState, EnumStageHitState::Es_RespinHit) ? 0 : gd->jackpotWinMoney;
    const BonusFS& bonusFS = sd->jsonRule_Engine.rule.bonusFS;
    const bool inFs = HasFlag(sd->enumStageState, SS::Es_FS);
    const bool multipleMoney = bonusFS.type == EnumBonusFSType::MultipleMoney;
    const int bet = Trunc(sd->betMoney);

    if (inFs && bonusFS.totalMoney) {
        // Free spins paid as one total: the pay rule is not asked.
        double X = static_cast<double>(J + sd->TotalPay());
        sd->fsMoney = Trunc(X);
        if (multipleMoney) X = sd->multiplier * X;
        gd->evTop_CoinChange = static_cast<float>(X);
        gd->lastWin = Coins(X);
        sd->fsTotalMoney += Trunc(X);
        engine::Log::Info("fs total " + std::to_string(sd->fsTotalMoney));
        const bool spin3 = sd->stateSeams.hasSpin3Respin && sd->stateSeams.hasSpin3Respin();
        if (!spin3) EventBag::Trigger(EnumEvent::EvUI_TotalWin);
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
    if (inFs) {
        BookFreeSpin(*sd, X, bet, false);
    } else {
        PayBook(X, J);
    }
    spinMoney = gd->lastWin;
}

// The analytics of a paid normal spin.
void Engine_Std::PayBook(double X, std::int64_t J) {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    Lib::User& usr = gd->usr;
    const bool boost = HasBoostSpins();
    if (J > 0 || !sd->effectQueue.empty()) {
        sd->totalHit += 1;
        sd->boostGenHitCnt += 1;
    }
    // The win in level-and-rate units.
    const auto level = static_cast<float>(usr.uInfo.lev);
    const int G = Trunc(Lib::UtilMath::Divide(Lib::UtilMath::Divide(static_cast<float>(X), level, 0.0f),
                                              static_cast<float>(gd->currentBetRate), 0.0f));
    sd->totalWinCoin += G;
    if (sd->hitcanceled) sd->totalHit += 1;
    if (gd->udpCoinData) {
        std::vector<int>& perClass = gd->udpCoinData->spnew[sd->gameId];
        if (perClass.empty()) perClass.assign(gd->bet.rate.size(), 0);
        EngineBook::AddAt(perClass, sd->stageClassLevel, 1);
        gd->udpCoinData->spin += 1;
        if (usr.uInfo.boPoint < 1 && G > 0 && sd->genLevIdx == 0) gd->udpCoinData->zeroDown += 1;
    }
    const int K = Trunc(Lib::UtilMath::Divide(gd->betMoney, level, 0.0f));
    if (!boost) {
        if (G > 0) {
            sd->nsHitCnt += 1;
            usr.uLoc.currentgcoin += G;
        }
        sd->nsSpinCnt += 1;
    } else {
        if (G > 0) {
            usr.uLoc.bhc += 1;
            usr.uLoc.bgc += Trunc(X);
            gd->udpBoData.AddTco(Trunc(X));
            EngineBook::AddAt(gd->bostepcoins, sd->boStep, Trunc(X));
        }
        gd->udpBoData.bet[K] += 1;
        usr.uLoc.boc += Trunc(sd->betMoney);
        usr.uLoc.bsc += 1;
        if (sd->betLevel >= 0 && static_cast<std::size_t>(sd->betLevel) < sd->boSpPoint.size())
            usr.uLoc.boStepSpinPoint += sd->boSpPoint[static_cast<std::size_t>(sd->betLevel)];
        sd->SetBoostCnt();
    }
    if (Lib::AnalyticsData* an = EngineBook::Analytics(*sd)) {
        an->nsPayAmount += G;
        an->winCoin_bonus += G;
        if (!boost && sd->genLevIdx >= 0) EngineBook::AddAt(an->gPay, sd->genLevIdx, G);
    }
    if (gd->udpCoinData) gd->udpCoinData->bet[K] += 1;
}

} // namespace Tarvo::StageScene_v2::Play
