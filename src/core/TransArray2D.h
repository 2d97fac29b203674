#pragma once
// A row of transforms.

#include "core/Array2D.h"
#include "engine/Transform.h"
#include "engine/Ref.h"

namespace Tarvo::Lib {

class TransArray2D : public Array2D<engine::Ref<engine::Transform>> {
public:
    TransArray2D() = default;
};

} // namespace Tarvo::Lib
