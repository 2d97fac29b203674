#pragma once
// A row of components.

#include "core/containers/Array2D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class ComponentArray2D : public Array2D<engine::Ref<engine::Component>> {
public:
    ComponentArray2D() = default;
};

} // namespace Tarvo::Lib
