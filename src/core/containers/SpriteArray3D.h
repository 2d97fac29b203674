#pragma once
// A plane of sprite rows.

#include "core/containers/Array3D.h"
#include "engine/render/Sprite.h"

namespace Tarvo::Lib {

class SpriteArray3D : public Array3D<engine::Sprite> {
public:
    SpriteArray3D() = default;
};

} // namespace Tarvo::Lib
