/*
 * Integer plane whose rows are shared Array2D<std::int32_t> pointers, not IntArray2D objects.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/Array3D.h"

namespace Tarvo::Lib {

class IntArray3D : public Array3D<std::int32_t> {
public:
    IntArray3D() = default;
};

} // namespace Tarvo::Lib
