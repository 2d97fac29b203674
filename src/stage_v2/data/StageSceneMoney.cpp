// The stage money pools (tenths of a coin per player level), the average bet and minimum reward, the
// hub's small event handlers, and the hit-rate limits with the base-hit counts.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/JPSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/hub/HubHandlers.h"
#include "stage_kernel/pools/AvgTotalBet.h"
#include "stage_kernel/pools/Pools.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::StageInfo;
using Lib::UtilMath;
using Lib::UtilNumber;

namespace {

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

} // namespace

void StageSceneData::SaveMoney() {
    const Lib::User& usr = Usr();
    if (usr.uExt.boCnt > 0) return;
    const int g = levFirst ? boostIdx
                           : (Inside(genLookUp, lookupIdx) ? genLookUp[static_cast<std::size_t>(lookupIdx)] : -1);
    // A lookup past its table has no row (-1), where the level row would read 0.
    const float factor = StageKernel::PoolFactor(tbmLookup, g);
    StageInfo& info = ClassInfo();
    if (levFirst && tbmPer > 0 && tbmPer < 1) {
        // The share is split between the two pools after it is worked out.
        float a = stackRate * 10.0f;
        a *= static_cast<float>(lineCount);
        a *= static_cast<float>(gData->currentBetRate);
        a *= factor;
        StageKernel::AddToPool(info.tbm, StageKernel::RoundShare(a * tbmPer));
        StageKernel::AddToPool(info.tbm2, StageKernel::RoundShare(a * (1 - tbmPer)));
    } else {
        StageKernel::AddToPool(info.tbm, StageKernel::PoolShare(stackRate, lineCount, gData->currentBetRate, factor));
    }
    info.jptbm += StageKernel::PoolShare(gData->jpSetting.stackRate, lineCount, gData->currentBetRate, 1.0f);
}

void StageSceneData::TakeMoney(float money) {
    // The scripted first cycle pays from its own table, not from the pool.
    if (nStep >= 0) return;
    StageInfo& info = ClassInfo();
    if (info.tbm == StageInfo::kUnsetPool) info.tbm = 0;
    info.tbm -= StageKernel::PoolUnits(money, Usr().uInfo.lev);
}

int StageSceneData::SavedMoney() { return StageKernel::PoolCoins(ClassInfo().tbm, Usr().uInfo.lev); }

float StageSceneData::AvgTotalBet() const {
    return StageKernel::AvgTotalBet(stageClassLevel, spinCounts, betLevel, lineCount);
}

float StageSceneData::MinReward() {
    if (_minReward.empty()) return 0;
    const int k = bonusGameLevel;
    float r = 0;
    if (k < 0 || static_cast<std::size_t>(k) >= _minReward.size()) {
        r = _minReward.back();
    } else if (gameId == 300) {
        // The stage-300 plot's step; a step past the table takes the last entry.
        const Lib::UserStageClass* part = userStage ? userStage->RoomClass(stageClassLevel) : nullptr;
        const int step = part && part->sExt ? part->sExt->step : 0;
        r = _minReward[static_cast<std::size_t>(std::clamp<int>(step, 0, static_cast<int>(_minReward.size()) - 1))];
    } else {
        r = _minReward[static_cast<std::size_t>(k)];
    }
    return r * AvgTotalBet() * static_cast<float>(Usr().uInfo.lev);
}

float StageSceneData::ABM() const { return stackRate * static_cast<float>(gData->currentBetRate * lineCount); }

int StageSceneData::MaxBoostLevel() const { return gData ? static_cast<int>(gData->boostPoint.size()) : 0; }

void StageSceneData::EvSd_SetLevelUp() {
    if (currentBaseHit && currentBaseHit->op > 1) SetBaseHitEx();
    const std::vector<int>& rate = gData->bigWin.rate;
    const int u = userStage ? userStage->comm.sInfo.umb : -1;
    // The big-win step is drawn only on stages with level bags; elsewhere it stays -1 and there is no bank
    // to wait for.
    if (u < 0 || static_cast<std::size_t>(u) >= rate.size()) return;
    bmuCoin = UtilNumber::TruncToInt(static_cast<float>(rate[rate.size() - 1 - static_cast<std::size_t>(u)]) *
                                     betMoney);
}

void StageSceneData::SetBaseHitEx() {
    const int lev = Usr().uInfo.lev;
    const int band = static_cast<int>(StageKernel::CancelBandAfterLevelUp(lev, baseHitExLev));
    if (!Inside(baseHitEx, band)) {
        engine::Log::Warning("no base-hit steps for level band " + std::to_string(band));
        return;
    }
    currentBaseHitEx = baseHitEx[static_cast<std::size_t>(band)];
    if (currentBaseHit && currentBaseHit->op > 1) {
        if (currentBaseHitEx.empty()) return;
        currentBaseHitIndex = std::clamp<int>(currentBaseHitIndex, 0, static_cast<int>(currentBaseHitEx.size()) - 1);
        baseHitCount = currentBaseHitEx[static_cast<std::size_t>(currentBaseHitIndex)].forceBaseCnt;
    } else if (currentBaseHit) {
        baseHitCount = currentBaseHit->cnt;
    }
}

void StageSceneData::EvSd_SetExpChangeTime() {
    gData->topExpChangeRate = StageKernel::TopExpChangeRate(jsonRule_Engine.rule.ns.reel);
}

void StageSceneData::EvSd_SendLast() {
    if (nonGetMoney > 0) Usr().uInfo.coin += UtilNumber::TruncToLong(nonGetMoney);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_PeriodStop);
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    if (reports.sendBoostStageAnalytics) reports.sendBoostStageAnalytics();
}

void StageSceneData::EvNetSd_1040() {
    // The last value received goes into the last grade.
    if (const auto values = StageKernel::TakeJackpotRedist(gData->netReceived))
        StageKernel::PlaceJackpotRedist(jsonRule_Engine.initOption.jackpotOption.saveMoney, *values);
}

bool StageSceneData::CheckHitPer(int& /*hitCnt*/) {
    return StageKernel::CheckHitPerOf(*this, Usr().uLoc.bhc, Usr().uLoc.bsc);
}

void StageSceneData::SetCancelHit() {
    baseHitCount = -1;
    if (enumGen == EnumGenState::Es_BoNS || baseHits.empty() || !Inside(baseHits, lookupIdx)) return;
    if (!levFirst) currentBaseHit = baseHits[static_cast<std::size_t>(lookupIdx)];
    if (!currentBaseHit) return;
    switch (currentBaseHit->op) {
    case 0: baseHitCount = -1; break;
    case 1: baseHitCount = currentBaseHit->cnt; break;
    case 2: {
        const int lev = Usr().uInfo.lev;
        const std::size_t band = StageKernel::CancelBandAtEntry(lev, baseHitExLev);
        if (band >= baseHitEx.size() || baseHitEx[band].empty()) return;
        currentBaseHitEx = baseHitEx[band];
        currentBaseHitIndex = std::clamp<int>(currentBaseHitIndex, 0, static_cast<int>(currentBaseHitEx.size()) - 1);
        baseHitCount = currentBaseHitEx[static_cast<std::size_t>(currentBaseHitIndex)].forceBaseCnt;
        break;
    }
    default: break;
    }
}

void StageSceneData::SetGenData_old() {
    SetCancelHit();
    if (!arrSymbolListFirstNS)
        arrSymbolListFirstNS = std::make_shared<std::vector<IntRow>>(static_cast<std::size_t>(std::max(reelCount, 0)));
}

} // namespace Tarvo::StageScene_v2
