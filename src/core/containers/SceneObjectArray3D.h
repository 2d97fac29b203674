#pragma once
// A plane of scene-object rows.

#include "core/containers/Array3D.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class SceneObjectArray3D : public Array3D<engine::Ref<engine::GameObject>> {
public:
    SceneObjectArray3D() = default;
};

} // namespace Tarvo::Lib
