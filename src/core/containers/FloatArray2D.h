/*
 * Float row adding no state to Array2D; JsonCodec specialises on this type.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/Array2D.h"

namespace Tarvo::Lib {

class FloatArray2D : public Array2D<float> {
public:
    FloatArray2D() = default;
};

} // namespace Tarvo::Lib
