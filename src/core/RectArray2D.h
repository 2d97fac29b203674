#pragma once
// A row of rect transforms (layout position and scale sets).

#include "core/Array2D.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"

namespace Tarvo::Lib {

class RectArray2D : public Array2D<engine::Ref<engine::RectTransform>> {
public:
    RectArray2D() = default;
};

} // namespace Tarvo::Lib
