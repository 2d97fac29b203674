#pragma once
// One storable plane of Array2D rows. Rows are shared: a stored row read from the plane is the plane's own,
// so writing into it changes the plane; a read past the end gives a fresh empty row that is not kept.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/containers/Array2D.h"

namespace Tarvo::Lib {

template <class T>
class Array3D {
public:
    using Row = std::shared_ptr<Array2D<T>>;
    std::optional<std::vector<Row>> col; // a stored row may be missing (null)

    Array3D() = default;

    // The stored row (null when the stored row is missing), or a new empty row past the end or without
    // `col`; a negative index into an existing `col` throws IndexOutOfRangeException.
    [[nodiscard]] Row Item(std::int32_t index) const {
        if (!col) return std::make_shared<Array2D<T>>();
        if (index < 0) throw IndexOutOfRangeException();
        const auto i = static_cast<std::size_t>(index);
        return i < col->size() ? (*col)[i] : std::make_shared<Array2D<T>>();
    }
    [[nodiscard]] Row operator[](std::int32_t index) const { return Item(index); }

    void SetItem(std::int32_t index, Row value) {
        if (!col) col.emplace();
        if (index < 0) throw IndexOutOfRangeException();
        const auto i = static_cast<std::size_t>(index);
        if (i >= col->size()) col->resize(i + 1);
        (*col)[i] = std::move(value);
    }

    [[nodiscard]] std::int32_t Count() const { return col ? static_cast<std::int32_t>(col->size()) : 0; }
    [[nodiscard]] std::int32_t Length() const { return Count(); }
};

} // namespace Tarvo::Lib
