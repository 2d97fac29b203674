/*
 * Wraps a vector behind 32-bit indexes and pairs it with a change counter. Reads leave the counter
 * alone, while each mutating method finishes its vector operation and then adds one. Nothing here
 * compares counters: code that enumerates notes Version() at the start and checks it again before
 * each step.
 */
#pragma once
// A growable list that knows when it changed, so an enumeration over it can refuse to go on after a change
// instead of reading moved elements. Index errors carry the argument name "index".

#include <cstdint>
#include <vector>

#include "core/containers/LibException.h"

namespace Tarvo::Lib {

template <class T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}

    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    [[nodiscard]] std::uint32_t Version() const { return version_; }

    [[nodiscard]] const T& operator[](std::int32_t index) const {
        CheckIndex(index);
        return items_[static_cast<std::size_t>(index)];
    }
    void Set(std::int32_t index, T value) {
        CheckIndex(index);
        items_[static_cast<std::size_t>(index)] = std::move(value);
        ++version_;
    }
    void Add(T value) {
        items_.push_back(std::move(value));
        ++version_;
    }
    // index from 0 to Count.
    void Insert(std::int32_t index, T value) {
        // Count itself is allowed, unlike in CheckIndex: with three elements, index 3 appends and
        // index 4 throws.
        if (index < 0 || index > Count())
            throw ArgumentOutOfRangeException("index", "Index must be within the bounds of the List.");
        items_.insert(items_.begin() + index, std::move(value));
        ++version_;
    }
    void RemoveAt(std::int32_t index) {
        CheckIndex(index);
        items_.erase(items_.begin() + index);
        ++version_;
    }
    [[nodiscard]] std::int32_t IndexOf(const T& value) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == value) return static_cast<std::int32_t>(i);
        return -1;
    }
    void Clear() {
        items_.clear();
        // Counts as a change even when the list was already empty.
        ++version_;
    }
    // Copies into the fixed-length `array` from `index` on.
    void CopyTo(std::vector<T>& array, std::int32_t index) const {
        if (index < 0) throw ArgumentOutOfRangeException("arrayIndex", "Non-negative number required.");
        // Subtracts in 64 bits. An array of 5 with index 3 leaves 2 places, too few for 3
        // elements; an index past the end gives a negative number, which is below any Count and so
        // is refused too.
        if (static_cast<std::int64_t>(array.size()) - index < Count())
            throw ArgumentException("Destination array was not long enough. Check destIndex and length, and the "
                                    "array's lower bounds.");
        std::copy(items_.begin(), items_.end(), array.begin() + index);
    }

    // Plain vector iterators that don't look at version_; an Add that reallocates invalidates
    // them.
    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

private:
    void CheckIndex(std::int32_t index) const {
        if (index < 0 || index >= Count())
            throw ArgumentOutOfRangeException(
                "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    std::vector<T> items_;
    // Unsigned, so it wraps to 0 instead of overflowing.
    std::uint32_t version_ = 0;
};

} // namespace Tarvo::Lib
