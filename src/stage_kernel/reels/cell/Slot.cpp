#include "stage_kernel/reels/cell/Slot.h"

#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

void Slot::SetEmptySlot(int symbol) {
    symbolId = symbol;
    engine::SpriteRenderer* img = normal.get();
    if (!img) return;
    img->ClearSprite();
    img->transform()->SetLocalPosition({0, 0, 0});
    img->SetColor(engine::Color::clear());
}

Lib::GlobalData* Slot::Global() {
    if (!gData_) gData_ = Lib::GlobalData::Instance();
    return gData_;
}

void Slot::Nudge(float distance) {
    engine::SpriteRenderer* img = normal.get();
    if (!img) return;
    img->SetColor(engine::Color::clear());
    const engine::Vector3 p = img->transform()->localPosition();
    img->transform()->SetLocalPosition({p.x, p.y - distance, p.z});
}

} // namespace Tarvo::StageKernel
