#pragma once
// What the data hub of either engine answers alike to three of the stage's events: the top bar's
// experience pace from the reels' spin (EvSd_SetExpChangeTime), a peer's jackpot redistribution
// (EvNetSd_1040), and whether a losing draw may stand by the hit rate of the draw in force.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage_kernel/pools/Pools.h"
#include "stage_kernel/records/JsonRule_Engine.h"
#include "stage_kernel/records/StageEnums.h"

namespace Tarvo::StageKernel {

// (the last reel's spin length / the normal speed + 0.5) / 2; a speed of 0 counts as 0.
[[nodiscard]] float TopExpChangeRate(const ReelOption& reel);

// The amounts a peer sent, taken out of `received` (left as an empty text): a list of numbers, or a text
// that reads as one. None, with a warning, when it is no list of numbers.
[[nodiscard]] std::optional<std::vector<float>> TakeJackpotRedist(nlohmann::ordered_json& received);

// Right-aligned: the last value goes into the last grade; values before the table's start are dropped.
void PlaceJackpotRedist(std::vector<float>& saveMoney, const std::vector<float>& values);

// The hit-rate check of the generation state in force; a boost run counts the player's boost hits and
// spins (`boHits`, `boSpins`), the other runs the hub's own.
template <class Hub>
[[nodiscard]] bool CheckHitPerOf(const Hub& h, int boHits, int boSpins) {
    switch (h.enumGen) {
    case EnumGenState::Es_NS: return HitPerAllows(h.hitPer, h.maxRegenCnt, h.nsHitCnt, h.nsSpinCnt, h.regenTryCnt);
    case EnumGenState::Es_BoNS: return HitPerAllows(h.boHitPer, h.boMaxRegenCnt, boHits, boSpins, h.regenTryCnt);
    case EnumGenState::Es_FS:
    case EnumGenState::Es_BoFS:
        return HitPerAllows(h.fsHitPer, h.fsMaxRegenCnt, h.fsHitCnt, h.fsSpinCnt, h.regenTryCnt);
    }
    return true;
}

} // namespace Tarvo::StageKernel
