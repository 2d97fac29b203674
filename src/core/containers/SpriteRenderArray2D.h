#pragma once
// A row of sprite renderers (the tiles of a plot).

#include "core/containers/Array2D.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib {

class SpriteRenderArray2D : public Array2D<engine::Ref<engine::SpriteRenderer>> {
public:
    SpriteRenderArray2D() = default;
};

} // namespace Tarvo::Lib
