#pragma once
// A row of scene objects (selectable objects, marker circles of plots); a destroyed one reads as empty.

#include "core/containers/Array2D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class SceneObjectArray2D : public Array2D<engine::Ref<engine::GameObject>> {
public:
    SceneObjectArray2D() = default;
};

} // namespace Tarvo::Lib
