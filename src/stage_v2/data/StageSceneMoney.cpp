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
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/pools/AvgTotalBet.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::StageInfo;
using Lib::UtilMath;
using Lib::UtilNumber;

namespace {

// To the nearest 32-bit integer, halves to the even neighbour.
std::int64_t RoundHalfEven(float x) {
    const double r = std::nearbyint(static_cast<double>(x));
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())) {
        engine::Log::Warning("pool share out of range: " + std::to_string(x));
        return 0;
    }
    return static_cast<std::int64_t>(r);
}

// An unset pool starts from nothing when it is first paid into.
void AddToPool(std::int64_t& pool, std::int64_t add) {
    if (pool == StageInfo::kUnsetPool) pool = 0;
    pool += add;
}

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
    float factor = 0;
    if (Inside(tbmLookup, g)) factor = tbmLookup[static_cast<std::size_t>(g)];
    else engine::Log::Warning("no pool factor for level row " + std::to_string(g));
    // Single precision, multiplied in this order: the pools must come out as they always have.
    float a = stackRate * 10.0f;
    a *= static_cast<float>(lineCount);
    a *= static_cast<float>(gData->currentBetRate);
    a *= factor;
    StageInfo& info = ClassInfo();
    if (levFirst && tbmPer > 0 && tbmPer < 1) {
        AddToPool(info.tbm, RoundHalfEven(a * tbmPer));
        AddToPool(info.tbm2, RoundHalfEven(a * (1 - tbmPer)));
    } else {
        AddToPool(info.tbm, RoundHalfEven(a));
    }
    float jp = gData->jpSetting.stackRate * 10.0f;
    jp *= static_cast<float>(lineCount);
    jp *= static_cast<float>(gData->currentBetRate);
    info.jptbm += RoundHalfEven(jp);
}

void StageSceneData::TakeMoney(float money) {
    // The scripted first cycle pays from its own table, not from the pool.
    if (nStep >= 0) return;
    const float units = UtilMath::Divide(money, static_cast<float>(Usr().uInfo.lev), 0.0f) * 10.0f;
    StageInfo& info = ClassInfo();
    if (info.tbm == StageInfo::kUnsetPool) info.tbm = 0;
    info.tbm -= UtilNumber::TruncToLong(units);
}

int StageSceneData::SavedMoney() {
    const StageInfo& info = ClassInfo();
    if (info.tbm == StageInfo::kUnsetPool) return 0;
    const std::int64_t coins = info.tbm * Usr().uInfo.lev / 10;
    return static_cast<int>(
        std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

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
    int band = 0;
    if (baseHitExLev.size() >= 2)
        for (std::size_t j = 1; j < baseHitExLev.size() && lev >= baseHitExLev[j]; ++j) ++band;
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
    const ReelOption& reel = jsonRule_Engine.rule.ns.reel;
    const float last = reel.slotCnt.empty() ? 0.0f : static_cast<float>(reel.slotCnt.back());
    gData->topExpChangeRate = (UtilMath::Divide(last, static_cast<float>(reel.normalSpeed), 0.0f) + 0.5f) * 0.5f;
}

void StageSceneData::EvSd_SendLast() {
    if (nonGetMoney > 0) Usr().uInfo.coin += UtilNumber::TruncToLong(nonGetMoney);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_PeriodStop);
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    if (reports.sendBoostStageAnalytics) reports.sendBoostStageAnalytics();
}

void StageSceneData::EvNetSd_1040() {
    nlohmann::ordered_json received = gData->netReceived;
    gData->netReceived = "";
    if (received.is_string()) {
        auto parsed = Lib::JsonFields::ParseText(received.get<std::string>());
        received = parsed ? *parsed : nlohmann::ordered_json();
    }
    std::vector<float> values;
    if (auto read = Lib::JsonFields::Read(received, values); !read) {
        engine::Log::Warning("jackpot redistribution not a list of numbers" + read.error());
        return;
    }
    std::vector<float>& saveMoney = jsonRule_Engine.initOption.jackpotOption.saveMoney;
    // Right-aligned: the last value received goes into the last grade.
    for (std::size_t k = 1; k <= std::min(values.size(), saveMoney.size()); ++k)
        saveMoney[saveMoney.size() - k] = values[values.size() - k];
}

bool StageSceneData::CheckHitPer(int& /*hitCnt*/) {
    const std::vector<float>* bands = nullptr;
    const std::vector<int>* limits = nullptr;
    int hits = 0, spins = 0;
    switch (enumGen) {
    case EnumGenState::Es_NS: bands = &hitPer, limits = &maxRegenCnt, hits = nsHitCnt, spins = nsSpinCnt; break;
    case EnumGenState::Es_BoNS:
        bands = &boHitPer, limits = &boMaxRegenCnt, hits = Usr().uLoc.bhc, spins = Usr().uLoc.bsc;
        break;
    case EnumGenState::Es_FS:
    case EnumGenState::Es_BoFS: bands = &fsHitPer, limits = &fsMaxRegenCnt, hits = fsHitCnt, spins = fsSpinCnt; break;
    }
    if (!bands || bands->empty()) {
        engine::Log::Warning("no hit-rate bands for mode " + std::to_string(static_cast<int>(enumGen)));
        return true;
    }
    const float rate = spins == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(spins);
    const float percent = rate * 100.0f;
    if ((*bands)[0] < percent) return true;
    std::size_t a = bands->size() - 1;
    for (std::size_t i = 0; i < bands->size(); ++i)
        if (percent > (*bands)[i]) {
            a = i;
            break;
        }
    if (percent < bands->back()) a = bands->size() - 1;
    if (a >= limits->size()) {
        engine::Log::Warning("no redraw limit for hit-rate band " + std::to_string(a));
        return true;
    }
    return regenTryCnt >= (*limits)[a];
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
        std::size_t band = 0;
        if (!baseHitExLev.empty() && lev < baseHitExLev[0]) {
            band = baseHitExLev.size();
            for (std::size_t i = 0; i < baseHitExLev.size(); ++i)
                if (baseHitExLev[i] < lev) {
                    band = i;
                    break;
                }
            band = std::min(band, baseHitExLev.size() - 1);
        }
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
