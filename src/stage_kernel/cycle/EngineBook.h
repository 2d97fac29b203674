#pragma once
// Bookkeeping helpers of the spin cycle: counters that may be missing, pools that may be unset, sums
// that must not wrap.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/records/analytics/AnalyticsData.h"
#include "core/records/user/UserStageData.h"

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

} // namespace Tarvo::StageKernel::EngineBook
