/*
 * Integer row inheriting all behaviour from Array2D, stored in JSON through its `col`.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/Array2D.h"

namespace Tarvo::Lib {

class IntArray2D : public Array2D<std::int32_t> {
public:
    IntArray2D() = default;
};

} // namespace Tarvo::Lib
