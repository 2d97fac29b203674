#pragma once
// A row of transforms.

#include "core/containers/Array2D.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace Tarvo::Lib {

class TransArray2D : public Array2D<engine::Ref<engine::Transform>> {
public:
    TransArray2D() = default;
};

} // namespace Tarvo::Lib
