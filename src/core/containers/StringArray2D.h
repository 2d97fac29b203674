/*
 * A named row of strings that takes all its behaviour from Array2D.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/Array2D.h"

namespace Tarvo::Lib {

class StringArray2D : public Array2D<std::string> {
public:
    StringArray2D() = default;
};

} // namespace Tarvo::Lib
