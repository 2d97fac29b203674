#pragma once
// A row of sprites (picture sets of plots).

#include "core/containers/Array2D.h"
#include "engine/render/Sprite.h"

namespace Tarvo::Lib {

class SpriteArray2D : public Array2D<engine::Sprite> {
public:
    SpriteArray2D() = default;
};

} // namespace Tarvo::Lib
