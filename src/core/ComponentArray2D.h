#pragma once
// A row of components.

#include "core/Array2D.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace Tarvo::Lib {

class ComponentArray2D : public Array2D<engine::Ref<engine::Component>> {
public:
    ComponentArray2D() = default;
};

} // namespace Tarvo::Lib
