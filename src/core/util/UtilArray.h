#pragma once
// Array operations used throughout the game: filling, clearing, copying count and symbol tables,
// membership, index stepping for paged or cyclic selections, sums and maxima, shuffles, and turning a count
// table into a shuffled sequence of indices. Arrays are vectors; "equal" is the element type's equality.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "core/util/UtilList.h"

namespace Tarvo::Lib {

class UtilArray {
public:
    UtilArray() = delete;

    template <class T>
    static void ArrInit(std::vector<T>& arr, const T& value) {
        std::fill(arr.begin(), arr.end(), value);
    }
    template <class T>
    static void Clear(std::vector<T>& list) {
        std::fill(list.begin(), list.end(), T{});
    }
    // Every row keeps its length with default elements.
    template <class T>
    static void ClearSubArray(std::vector<std::vector<T>>& list) {
        for (auto& row : list) Clear(row);
    }
    // Every list is emptied.
    template <class T>
    static void ClearSubList(std::vector<std::vector<T>>& list) {
        for (auto& row : list) row.clear();
    }

    template <class T>
    [[nodiscard]] static bool Contains(const std::vector<T>& source, const T& objective) {
        return std::find(source.begin(), source.end(), objective) != source.end();
    }
    [[nodiscard]] static bool Contains(const std::vector<std::vector<int>>& source, int objective) {
        return std::any_of(source.begin(), source.end(), [&](const auto& row) { return Contains(row, objective); });
    }
    // Some element of `source` equals some element of `objective`.
    template <class T>
    [[nodiscard]] static bool Contains(const std::vector<T>& source, const std::vector<T>& objective) {
        for (const auto& v : source)
            if (Contains(objective, v)) return true;
        return false;
    }
    // Tests indices start to min(end, last index), both included; a negative start gives false.
    [[nodiscard]] static bool Contains(const std::vector<int>& source, int objective, int start, int end) {
        if (start < 0) return false;
        const int last = std::min(end, static_cast<int>(source.size()) - 1);
        for (int i = start; i <= last; ++i)
            if (source[static_cast<std::size_t>(i)] == objective) return true;
        return false;
    }
    // Whether, for some entry, its list at `index` holds `item` (entries too short are passed over).
    template <class T>
    [[nodiscard]] static bool ContainsSub(const std::vector<std::vector<std::vector<T>>>& source, const T& item,
                                          int index) {
        if (index < 0) return false;
        for (const auto& entry : source)
            if (static_cast<std::size_t>(index) < entry.size() &&
                Contains(entry[static_cast<std::size_t>(index)], item))
                return true;
        return false;
    }

    // Elements 0 to the shorter length - 1 of `source` go into `target`; for tables the rows are copied whole.
    template <class T>
    static void Copy(const std::vector<T>& source, std::vector<T>& target) {
        if (&source == &target) return;
        std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
    }
    // For each row below the shorter length: an empty target row is made at the source row's length, a
    // shorter one grows to it, then the source row is copied over its start.
    template <class T>
    static void CopySubArray(const std::vector<std::vector<T>>& source, std::vector<std::vector<T>>& target) {
        if (&source == &target) return;
        const std::size_t n = std::min(source.size(), target.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (target[i].size() < source[i].size()) target[i].resize(source[i].size());
            std::copy(source[i].begin(), source[i].end(), target[i].begin());
        }
    }
    // target[i] += source[i] over the indices both have.
    static void Add(const std::vector<int>& source, std::vector<int>& target) {
        const std::size_t n = std::min(source.size(), target.size());
        for (std::size_t i = 0; i < n; ++i) target[i] += source[i];
    }
    // Whole sums in 64 bits, so a large count table does not wrap.
    [[nodiscard]] static std::int64_t Sum(const std::vector<int>& source) {
        std::int64_t sum = 0;
        for (int v : source) sum += v;
        return sum;
    }
    [[nodiscard]] static float Sum(const std::vector<float>& source) {
        float sum = 0;
        for (float v : source) sum += v;
        return sum;
    }
    template <class T>
    [[nodiscard]] static int SubCount(const std::vector<std::vector<T>>& source) {
        std::size_t n = 0;
        for (const auto& row : source) n += row.size();
        return static_cast<int>(n);
    }
    // The first index whose element is at least `val`; the length when there is none.
    [[nodiscard]] static int FindLevel(const std::vector<int>& array, int val) {
        auto it = std::find_if(array.begin(), array.end(), [&](int v) { return v >= val; });
        return static_cast<int>(it - array.begin());
    }
    template <class T>
    [[nodiscard]] static int FindIndex(const std::vector<T>& array, const T& target) {
        auto it = std::find(array.begin(), array.end(), target);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }

    // Shuffles [startpos, endpos) (endpos -1: to the end), seeded from the UTC millisecond like UtilList.
    template <class T>
    static void Shuffle(std::vector<T>& source, int startpos, int endpos) {
        UtilList::Shuffle(source, startpos, endpos);
    }
    template <class T>
    static void Swap(std::vector<T>& source, int pos1, int pos2) {
        std::swap(source.at(static_cast<std::size_t>(pos1)), source.at(static_cast<std::size_t>(pos2)));
    }

    // Each index i, source[i] times, shuffled whole, appended behind what `result` already holds.
    static void IndexToQueue(const std::vector<int>& source, std::deque<int>& result);
    // Each index i, source[i] times in index order, appended to `result`; then the whole list shuffled when
    // asked.
    static void IndexToList(const std::vector<int>& source, std::vector<int>& result, bool shuffle);

    // The count at `currentIndex`, or when it is 0 the nearest positive count below it, else the first
    // element; 0 past the end.
    [[nodiscard]] static int GetLastCount(const std::vector<int>& source, int currentIndex);
    // True when no element is above 0.
    [[nodiscard]] static bool IsEmpty(const std::vector<int>& source) {
        return std::none_of(source.begin(), source.end(), [](int v) { return v > 0; });
    }
    // The largest element; empty gives the lowest value (the most negative finite float).
    template <class T>
    [[nodiscard]] static T MaxValue(const std::vector<T>& source) {
        T best = std::numeric_limits<T>::lowest();
        for (const auto& v : source) best = std::max(best, v);
        return best;
    }
    // `target` becomes a copy of `source`, row by row for tables.
    template <class T>
    static void Convert(std::vector<T>& target, const std::vector<T>& source) {
        target = source;
    }

    // Index stepping. IncreaseIndex stays at the last index; IncreaseIndexCircle wraps to 0; ChangeIndex
    // takes `changeindex` only when it lies inside the array. Each stores the index and returns it.
    template <class T>
    static int IncreaseIndex(const std::vector<T>& array, int& currentindex) {
        if (currentindex + 1 < static_cast<int>(array.size())) currentindex += 1;
        return currentindex;
    }
    template <class T>
    static int IncreaseIndexCircle(const std::vector<T>& array, int& currentindex) {
        currentindex = currentindex + 1 >= static_cast<int>(array.size()) ? 0 : currentindex + 1;
        return currentindex;
    }
    template <class T>
    static int ChangeIndex(const std::vector<T>& array, int& currentindex, int changeindex) {
        if (changeindex >= 0 && changeindex < static_cast<int>(array.size())) currentindex = changeindex;
        return currentindex;
    }
};

} // namespace Tarvo::Lib
