#pragma once
// Bookkeeping helpers of the spin cycle: counters that may be missing, pools that may be unset, sums
// that must not wrap, and a free spin's counters.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/records/analytics/AnalyticsData.h"
#include "core/records/user/UserStageData.h"
#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel::EngineBook {

// The room class's analytics record; none while the hub has no room-class record.
template <class Hub>
Lib::AnalyticsData* Analytics(Hub& sd) {
    return sd.uLocClass ? &sd.uLocClass->analyticsData : nullptr;
}

// A pool not set yet counts from 0, as the hub's own pool bookings do.
inline void AddToPool(std::int64_t& pool, std::int64_t amount) {
    if (pool == Lib::StageInfo::kUnsetPool) pool = 0;
    pool += amount;
}

// A negative amount adds nothing to an unsigned sum.
inline std::uint64_t Unsigned(std::int64_t v) { return v > 0 ? static_cast<std::uint64_t>(v) : 0; }

// Adds to entry i, growing the list (made when missing) so that no count is lost.
inline void AddAt(std::optional<std::vector<int>>& list, int i, int amount) {
    if (i < 0) return;
    if (!list) list.emplace();
    const auto at = static_cast<std::size_t>(i);
    if (at >= list->size()) list->resize(at + 1, 0);
    (*list)[at] += amount;
}
inline void AddAt(std::vector<int>& list, int i, int amount) {
    if (i < 0) return;
    const auto at = static_cast<std::size_t>(i);
    if (at >= list.size()) list.resize(at + 1, 0);
    list[at] += amount;
}

inline int Trunc(float v) { return Lib::UtilNumber::TruncToInt(v); }

// Pays are worked in double so that whole coins above 2^24 survive; a whole-coin amount saturates at the
// ends of its range.
inline int Trunc(double v) {
    if (!(v > -2147483649.0)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
inline std::int64_t Coins(double v) {
    if (!(v > -9223372036854775808.0)) return std::numeric_limits<std::int64_t>::min();
    if (!(v < 9223372036854775808.0)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

// To the nearest whole number, halves to even; the lowest value for anything out of range.
inline int Nearest(double v) {
    if (!(v >= -2147483648.0 && v < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(std::nearbyint(v));
}

// A free spin's counters: the spin, a win with its coins, the bet it stood for, the free-spin line's
// totals. Some ways of paying count the bet only for a winning spin.
template <class Hub>
void BookFreeSpin(Hub& sd, double X, int bet, bool betOnlyOnWin) {
    sd.fsSpinCnt += 1;
    sd.udpAnalyticsData.fsSpin += 1;
    sd.udpAnalyticsData.fsTbm += Nearest(X);
    if (X > 0) {
        sd.fsHitCnt += 1;
        sd.fsGenHitCnt += 1;
        sd.fsGetCoin += Trunc(X);
    }
    if (X > 0 || !betOnlyOnWin) sd.fsOutCoin += bet;
}

} // namespace Tarvo::StageKernel::EngineBook
