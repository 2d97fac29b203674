#pragma once
// A row of scene objects (selectable objects, marker circles of plots); a destroyed one reads as empty.

#include "core/Array2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Tarvo::Lib {

class SceneObjectArray2D : public Array2D<engine::Ref<engine::GameObject>> {
public:
    SceneObjectArray2D() = default;
};

} // namespace Tarvo::Lib
