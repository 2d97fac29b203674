// The pay totals of a stopped spin: the jackpot win joins the evaluator's total pay, the pay rule adjusts
// it (except in free spins paid as one total), the free-spin or boost multiplier applies, and a free spin
// is booked into the run's totals.

#include <cstddef>
#include <cstdint>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

namespace EngineBook = StageKernel::EngineBook;

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;

using EngineBook::BookFreeSpin;
using EngineBook::Coins;
using EngineBook::Trunc;

// Where a plot keeps the count of each paying symbol's wins (symbol 2 is entry 0), each winning line counts
// the symbol on its first reel.
void Engine_Std::CountHitSymbols() {
    StageSceneData* sd = sData();
    if (sd->hitSymbolCnt.empty() || sd->pResultSymbol.empty()) return;
    const auto& lines = sd->jsonRule_Line.lineNS;
    const std::vector<int>& firstReel = sd->pResultSymbol[0];
    for (std::size_t i = 0; i < sd->payList.size() && i < lines.size(); ++i) {
        if (sd->payList[i] < 1) continue;
        const int row = lines[i].Item(0);
        if (row < 0 || static_cast<std::size_t>(row) >= firstReel.size()) continue;
        const int entry = firstReel[static_cast<std::size_t>(row)] - 2;
        if (entry >= 0 && static_cast<std::size_t>(entry) < sd->hitSymbolCnt.size())
            sd->hitSymbolCnt[static_cast<std::size_t>(entry)] += 1;
    }
}

void Engine_Std::PayCheck() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    CountHitSymbols();
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    // A respin hit pays no jackpot with it.
    const std::int64_t J = HasFlag(sd->hitState, EnumStageHitState::Es_RespinHit) ? 0 : gd->jackpotWinMoney;
    paidJackpot_ = J;
    const BonusFS& bonusFS = sd->jsonRule_Engine.rule.bonusFS;
    const bool inFs = HasFlag(sd->stageSceneState, SS::Es_FS);
    const bool multipleMoney = bonusFS.type == EnumBonusFSType::MultipleMoney;
    const int bet = Trunc(sd->betMoney);

    if (inFs && bonusFS.totalMoney) {
        // Free spins paid as one total at the run's end: the pay rule is not asked.
        double X = static_cast<double>(J + sd->TotalPay());
        sd->fsMoney = Trunc(X);
        if (multipleMoney) X = sd->multiplier * X;
        gd->evTop_CoinChange = static_cast<float>(X);
        gd->lastWin = Coins(X);
        sd->fsTotalMoney += Trunc(X);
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
    spinMoney = gd->lastWin;
}

} // namespace Tarvo::StageScene::Play
