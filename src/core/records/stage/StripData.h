#pragma once
// A strip between two screen points at an angle. Nothing fills it yet; it has no JSON form.

#include "engine/base/Math.h"

namespace Tarvo::Lib {

struct StripData {
    engine::Vector2 startPosition;
    engine::Vector2 endPosition;
    float angle = 0;
    friend bool operator==(const StripData&, const StripData&) = default;
};

} // namespace Tarvo::Lib
