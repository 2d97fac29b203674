#pragma once
// The reel-row mask: each visible row clips its animated symbols to its window through a masked material
// set made from the row's sprite mask.

#include <vector>

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"

namespace Tarvo::StageScene_v2::Play {

class SlotMask {
public:
    SlotMask() = delete;

    inline static constexpr const char* kMaskedShader = "Sprites/Masked";

    // The material set that the row's symbols draw with: it reads the row's mask texture and rectangle.
    // Empty without a mask.
    [[nodiscard]] static std::vector<engine::Material> ApplyMask(const engine::Transform* parent, int index,
                                                                 engine::SpriteMask* mask);
    // Sizes a row's mask to width by height canvas units (a multi-cell symbol passes its whole height).
    static void ResizeMask(engine::SpriteMask* mask, float width, float height);
};

} // namespace Tarvo::StageScene_v2::Play
