#pragma once
// A row of rect transforms (layout position and scale sets).

#include "core/containers/Array2D.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Lib {

class RectArray2D : public Array2D<engine::Ref<engine::RectTransform>> {
public:
    RectArray2D() = default;
};

} // namespace Tarvo::Lib
