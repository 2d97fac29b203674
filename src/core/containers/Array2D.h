#pragma once
// One storable row of a multi-level table (paylines, pay tables, generator options). Rows of one table may
// differ in length: a read past the end gives the element's default, a write past the end grows the row.
// `col` is the stored form; a row never written or loaded has none.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/containers/LibException.h"

namespace Tarvo::Lib {

template <class T>
class Array2D {
public:
    std::optional<std::vector<T>> col;

    Array2D() = default;

    // The default past the end, and for any index when there is no `col`; a negative index into an
    // existing `col` throws IndexOutOfRangeException.
    [[nodiscard]] T Item(std::int32_t index) const {
        if (!col) return T{};
        if (index < 0) throw IndexOutOfRangeException();
        const auto i = static_cast<std::size_t>(index);
        return i < col->size() ? (*col)[i] : T{};
    }
    [[nodiscard]] T operator[](std::int32_t index) const { return Item(index); }

    // Grows `col` to index + 1 with defaults when needed; a negative index throws (after a missing `col`
    // has become an empty one).
    void SetItem(std::int32_t index, T value) {
        if (!col) col.emplace();
        if (index < 0) throw IndexOutOfRangeException();
        const auto i = static_cast<std::size_t>(index);
        if (i >= col->size()) col->resize(i + 1, T{});
        (*col)[i] = std::move(value);
    }

    [[nodiscard]] std::int32_t Count() const { return col ? static_cast<std::int32_t>(col->size()) : 0; }
    [[nodiscard]] std::int32_t Length() const { return Count(); }

    friend bool operator==(const Array2D&, const Array2D&) = default;
};

} // namespace Tarvo::Lib
