/*
 * A named plane of string rows that takes all its behaviour from Array3D.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/Array3D.h"

namespace Tarvo::Lib {

class StringArray3D : public Array3D<std::string> {
public:
    StringArray3D() = default;
};

} // namespace Tarvo::Lib
