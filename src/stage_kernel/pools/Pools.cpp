#include "stage_kernel/pools/Pools.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "core/records/user/UserStageData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"

namespace Tarvo::StageKernel {

float PoolFactor(const std::vector<float>& tbmLookup, int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < tbmLookup.size()) return tbmLookup[static_cast<std::size_t>(row)];
    engine::Log::Warning("no pool factor for level row " + std::to_string(row));
    return 0;
}

std::int64_t PoolShare(float stackRate, int lineCount, int betRate, float factor) {
    float a = stackRate * 10.0f;
    a *= static_cast<float>(lineCount);
    a *= static_cast<float>(betRate);
    a *= factor;
    return RoundShare(a);
}

std::int64_t RoundShare(float a) {
    const double r = std::nearbyint(static_cast<double>(a));
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (!(r >= lo && r <= hi)) {
        engine::Log::Warning("pool share out of range: " + std::to_string(a));
        if (std::isnan(r)) return 0;
        return static_cast<std::int64_t>(r < lo ? lo : hi);
    }
    return static_cast<std::int64_t>(r);
}

void AddToPool(std::int64_t& pool, std::int64_t add) {
    if (pool == Lib::StageInfo::kUnsetPool) pool = 0;
    pool += add;
}

std::int64_t PoolUnits(float money, int lev) {
    const float units = Lib::UtilMath::Divide(money, static_cast<float>(lev), 0.0f) * 10.0f;
    return Lib::UtilNumber::TruncToLong(units);
}

int PoolCoins(std::int64_t pool, int lev) {
    if (pool == Lib::StageInfo::kUnsetPool) return 0;
    const std::int64_t coins = pool * lev / 10;
    if (coins < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (coins > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(coins);
}

bool HitPerAllows(const std::vector<float>& bands, const std::vector<int>& limits, int hits, int spins,
                  int regenTryCnt) {
    if (bands.empty()) {
        engine::Log::Warning("no hit-rate bands");
        return true;
    }
    const float rate = spins == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(spins);
    const float percent = rate * 100.0f;
    if (bands[0] < percent) return true;
    std::size_t a = bands.size() - 1;
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (percent > bands[i]) {
            a = i;
            break;
        }
    if (percent < bands.back()) a = bands.size() - 1;
    if (a >= limits.size()) {
        engine::Log::Warning("no redraw limit for hit-rate band " + std::to_string(a));
        return true;
    }
    return regenTryCnt >= limits[a];
}

std::size_t CancelBandAtEntry(int lev, const std::vector<int>& exLev) {
    if (exLev.empty() || lev >= exLev[0]) return 0;
    for (std::size_t i = 0; i < exLev.size(); ++i)
        if (exLev[i] < lev) return i;
    return exLev.size() - 1;
}

std::size_t CancelBandAfterLevelUp(int lev, const std::vector<int>& exLev) {
    std::size_t band = 0;
    if (exLev.size() >= 2)
        for (std::size_t j = 1; j < exLev.size() && lev >= exLev[j]; ++j) ++band;
    return band;
}

} // namespace Tarvo::StageKernel
