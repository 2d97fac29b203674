#pragma once
// How the features read a pay list by count: the entry for the count, the last entry for a count past
// the end, nothing (0) from an empty list.

#include <cstddef>
#include <vector>

namespace Tarvo::StageKernel {

template <class T>
[[nodiscard]] T EntryFor(const std::vector<T>& list, int n, T none = T{}) {
    if (list.empty() || n < 0) return none;
    const auto i = static_cast<std::size_t>(n);
    return i < list.size() ? list[i] : list.back();
}

} // namespace Tarvo::StageKernel
