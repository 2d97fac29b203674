// What this engine books of a stopped spin's pay totals (the totals are the shared cycle's): a spin of a run
// paid as one total is told to the bar, a free spin goes into the run's counters and a paid spin into the
// analytics counters.

#include <cstdint>
#include <string>

#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/settings/BetSetting.h"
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
using EngineBook::Trunc;

void Engine_Std::TotalPaidSpinBooked() {
    StageSceneData* sd = sData();
    engine::Log::Info("fs total " + std::to_string(sd->fsTotalMoney));
    const bool spin3 = sd->stateSeams.hasSpin3Respin && sd->stateSeams.hasSpin3Respin();
    if (!spin3) EventBag::Trigger(EnumEvent::EvUI_TotalWin);
}

void Engine_Std::PaidSpinBooked(double X, std::int64_t J, bool inFs) {
    if (inFs) {
        BookFreeSpin(*sData(), X, Trunc(sData()->betMoney), false);
    } else {
        PayBook(X, J);
    }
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
