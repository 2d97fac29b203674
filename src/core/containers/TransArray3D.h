#pragma once
// A plane of transform rows.

#include "core/containers/Array3D.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace Tarvo::Lib {

class TransArray3D : public Array3D<engine::Ref<engine::Transform>> {
public:
    TransArray3D() = default;
};

} // namespace Tarvo::Lib
