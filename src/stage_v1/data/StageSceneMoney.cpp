// The stage money pools of an engine-v1 stage (per player level, in tenths of a coin), the average bet and
// the minimum reward, the jackpot tuning of the stage act handler, and the hit-rate limits with the
// cancelled-hit settings.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "core/events/EventBag.h"
#include "core/settings/JPSetting.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_kernel/hub/HubHandlers.h"
#include "stage_kernel/info/StageInfoSection.h"
#include "stage_kernel/pools/AvgTotalBet.h"
#include "stage_kernel/pools/Pools.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

using Lib::StageInfo;

namespace {

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

} // namespace

void StageSceneData::SaveMoney() {
    if (!gData || !userStage || gData->usr.uExt.boCnt > 0) return;
    const float factor = StageKernel::PoolFactor(tbmLookup, LevelRow());
    StageInfo& info = StageKernel::StageInfoRead::ClassPart(*userStage, stageClassLevel);
    StageKernel::AddToPool(info.tbm, StageKernel::PoolShare(stackRate, lineCount, gData->currentBetRate, factor));
    info.jptbm += StageKernel::PoolShare(gData->jpSetting.stackRate, lineCount, gData->currentBetRate, 1.0f);
}

void StageSceneData::TakeMoney(float money) {
    // During an N-step run the bonus pays from its own table, not from the pool.
    if (nStep >= 0 || !gData || !userStage) return;
    StageInfo& info = StageKernel::StageInfoRead::ClassPart(*userStage, stageClassLevel);
    if (info.tbm == StageInfo::kUnsetPool) info.tbm = 0;
    info.tbm -= StageKernel::PoolUnits(money, gData->usr.uInfo.lev);
}

int StageSceneData::SavedMoney() {
    if (!gData || !userStage) return 0;
    return StageKernel::PoolCoins(StageKernel::StageInfoRead::ClassPart(*userStage, stageClassLevel).tbm,
                                  gData->usr.uInfo.lev);
}

float StageSceneData::AvgTotalBet() const {
    return StageKernel::AvgTotalBet(stageClassLevel, spinCounts, betLevel, lineCount);
}

float StageSceneData::MinReward() {
    if (_minReward.empty() || !gData) return 0;
    const int j = bonusGameLevel;
    const float r = Inside(_minReward, j) ? _minReward[static_cast<std::size_t>(j)] : _minReward.back();
    return r * AvgTotalBet() * static_cast<float>(gData->usr.uInfo.lev);
}

float StageSceneData::ABM() const {
    return gData ? stackRate * static_cast<float>(gData->currentBetRate * lineCount) : 0.0f;
}

void StageSceneData::SetBigAppear(int bigappear) {
    if (seams.setBigAppear) seams.setBigAppear(bigappear);
}

void StageSceneData::SetJackpotCount(int cnt) {
    if (Lib::UserStageClass* room = MadeRoomClass(stageClassLevel < 0 ? 0 : stageClassLevel)) {
        if (!room->sExt) room->sExt.emplace();
        room->sExt->step = cnt;
    }
    if (seams.setJackpotCount) seams.setJackpotCount(cnt + 5);
    // The next result is drawn again with the new count.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_Gen);
}

void StageSceneData::SetRedist(const std::vector<std::int64_t>& redist) {
    if (seams.setRedist) seams.setRedist(redist);
    Lib::EventBag::Trigger(Lib::EnumEvent::Ev_JackpotRedist);
}

int StageSceneData::GetBigAppear() const { return seams.getBigAppear ? seams.getBigAppear() : 0; }

std::vector<int> StageSceneData::GetRedist() const { return seams.getRedist ? seams.getRedist() : std::vector<int>{}; }

bool StageSceneData::CheckHitPer(int& /*hitCnt*/) {
    const Lib::UserLocal* loc = gData ? &gData->usr.uLoc : nullptr;
    return StageKernel::CheckHitPerOf(*this, loc ? loc->bhc : 0, loc ? loc->bsc : 0);
}

void StageSceneData::SetCancelHit() {
    cancelHitCount = -1;
    if (enumGen == EnumGenState::Es_BoNS || !Inside(baseHits, lookupIdx)) return;
    if (!levFirst) currentCancelHit = baseHits[static_cast<std::size_t>(lookupIdx)];
    switch (currentCancelHit.op) {
    case 1: cancelHitCount = currentCancelHit.cnt; break;
    case 2: {
        // The level bands may not be read yet; the count then stays none.
        const std::size_t band = StageKernel::CancelBandAtEntry(gData ? gData->usr.uInfo.lev : 0, baseHitExLev);
        if (band >= baseHitEx.size() || baseHitEx[band].empty()) return;
        currentCancelHitEx = baseHitEx[band];
        if (!Inside(currentCancelHitEx, currentCancelHitIndex)) return;
        cancelHitCount = currentCancelHitEx[static_cast<std::size_t>(currentCancelHitIndex)].forceBaseCnt;
        break;
    }
    default: break;
    }
}

void StageSceneData::SetCancelHitEx() {
    const std::size_t band = StageKernel::CancelBandAfterLevelUp(gData ? gData->usr.uInfo.lev : 0, baseHitExLev);
    if (band >= baseHitEx.size()) {
        engine::Log::Warning("no cancelled-hit steps for level band " + std::to_string(band));
        return;
    }
    currentCancelHitEx = baseHitEx[band];
    if (currentCancelHit.op >= 2) {
        if (currentCancelHitEx.empty()) return;
        const int last = static_cast<int>(currentCancelHitEx.size()) - 1;
        currentCancelHitTurnIndex = std::min(currentCancelHitTurnIndex, last);
        if (!Inside(currentCancelHitEx, currentCancelHitIndex)) return;
        cancelHitCount = currentCancelHitEx[static_cast<std::size_t>(currentCancelHitIndex)].forceBaseCnt;
    } else {
        cancelHitCount = currentCancelHit.cnt;
    }
}

} // namespace Tarvo::StageScene
