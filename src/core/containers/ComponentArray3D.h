#pragma once
// A plane of component rows.

#include "core/containers/Array3D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class ComponentArray3D : public Array3D<engine::Ref<engine::Component>> {
public:
    ComponentArray3D() = default;
};

} // namespace Tarvo::Lib
