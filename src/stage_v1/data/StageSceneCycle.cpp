// What the spin cycle asks of the data hub: the stake booked into the room class's pools, the free-spin
// result popup, and the analytics the hub's reports send.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/hub/FsResultOpen.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

namespace {

// To the nearest whole coin, halves to the even one; an amount the pool cannot take is reported and kept
// at the end of the range instead of wrapping.
int PoolShare(float amount, const char* pool) {
    const float r = std::nearbyint(amount);
    if (!(r >= -2147483648.0f && r < 2147483648.0f)) {
        Lib::GlobalData::SendError(std::string("stage pool ") + pool + ": a spin's share " + std::to_string(amount) +
                                   " is out of range");
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}

void AddToPool(std::int64_t& pool, std::int64_t amount) {
    if (pool == Lib::StageInfo::kUnsetPool) pool = 0;
    pool += amount;
}

} // namespace

Lib::StageInfo* StageSceneData::ClassInfo() {
    if (!userStage || stageClassLevel < 0) return nullptr;
    const auto rc = static_cast<std::size_t>(stageClassLevel);
    // A game data document may name more room classes than the record was made with.
    if (rc >= userStage->rClass.size()) userStage->rClass.resize(rc + 1);
    auto& part = userStage->rClass[rc];
    if (!part) part.emplace();
    return &part->sInfo;
}

void StageSceneData::SaveMoney() {
    if (!gData || gData->usr.uExt.boCnt > 0) return;
    Lib::StageInfo* info = ClassInfo();
    if (!info) {
        engine::Log::Error("stage " + std::to_string(gameId) + ": no room class record for the stake");
        return;
    }
    const bool levelFirst = levFirst && !levFirst->empty();
    int k = boostIdx;
    if (!levelFirst)
        k = lookupIdx >= 0 && static_cast<std::size_t>(lookupIdx) < genLookUp.size()
                ? genLookUp[static_cast<std::size_t>(lookupIdx)]
                : -1;
    float factor = 0;
    if (k >= 0 && static_cast<std::size_t>(k) < tbmLookup.size()) factor = tbmLookup[static_cast<std::size_t>(k)];
    else
        engine::Log::Warning("stage " + std::to_string(gameId) + ": no pool factor for level row " + std::to_string(k));
    // Single precision, multiplied in this order: the pools come out as the tables were tuned for.
    float a = stackRate * 10.0f;
    a *= static_cast<float>(lineCount);
    a *= static_cast<float>(gData->currentBetRate);
    a *= factor;
    AddToPool(info->tbm, PoolShare(a, "tbm"));
    float jp = gData->jpSetting.stackRate * 10.0f;
    jp *= static_cast<float>(lineCount);
    jp *= static_cast<float>(gData->currentBetRate);
    info->jptbm += PoolShare(jp, "jptbm");
}

void StageSceneData::FsResult(bool autoclose, bool sound) {
    SetSpinbarAction(EnumSpinbarAction::Es_Ns);
    StartCoroutine(StageKernel::OpenFsResult(
        *this, autoclose, sound, [](int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); },
        [this] {
            if (seams.startFsAutoClose) seams.startFsAutoClose();
        }));
}

void StageSceneData::FSResultClose() { StageKernel::CloseFsResult(*this); }

void StageSceneData::CheckAnalytics() {
    if (seams.checkAnalytics) seams.checkAnalytics();
}

void StageSceneData::SendFSUdpAnalytics() {
    if (seams.sendFSUdpAnalytics) seams.sendFSUdpAnalytics();
}

} // namespace Tarvo::StageScene
