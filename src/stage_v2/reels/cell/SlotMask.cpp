#include "stage_v2/reels/cell/SlotMask.h"

#include <string>

#include "core/store/GlobalData.h"

namespace Tarvo::StageScene_v2::Play {

std::vector<engine::Material> SlotMask::ApplyMask(const engine::Transform* parent, int index,
                                                  engine::SpriteMask* mask) {
    if (!mask) return {};
    engine::Material m("SlotMask" + std::to_string(index), kMaskedShader);
    m.SetTexture(engine::kMaskTexture, mask->maskTexture());
    engine::SpriteMask::SetMaterialFlag(m, engine::kMaskClampHorizontal, mask->clampHorizontally);
    engine::SpriteMask::SetMaterialFlag(m, engine::kMaskClampVertical, mask->clampVertically);
    engine::SpriteMask::SetMaterialFlag(m, engine::kMaskUseAlphaChannel, mask->useAlphaChannel);
    mask->ApplyAxisToMaterial(m);
    (void)parent; // the row holder's renderers pick the set up when the reel hands it to their symbols
    return {m};
}

void SlotMask::ResizeMask(engine::SpriteMask* mask, float width, float height) {
    if (!mask) return;
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) return;
    mask->Resize({gd->CanvasToOrtho(width), gd->CanvasToOrtho(height)});
}

} // namespace Tarvo::StageScene_v2::Play
