#pragma once
// The animated form of one symbol of an engine-v1 reel: a pooled copy ("slotAction" pool, template named
// by the symbol id) placed over a landed row, on the kernel's. This engine's form adds how the forms
// play and stop, the coin value of a money symbol, the row's masked materials and sorting orders, and
// the nudge that slides a tall symbol over the window. The respin feature holds it as a locked cell.

#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/parts/IRespinHold.h"
#include "stage_kernel/reels/cell/EnumSymbolActionType.h"
#include "stage_kernel/reels/cell/SlotAction.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::EnumSymbolActionType;

class SlotAction : public StageKernel::SlotAction, public StageKernel::IRespinSlot {
public:
    void ActionStop() override;
    void RemoveSymbol() { ActionStop(); }
    // Adds order to every renderer of the forms: placing a copy twice adds it twice.
    void ActiveSymbol(int order);
    void SetMaterial(const std::vector<engine::Material>& material);
    // The coin value with thousands separators.
    void SetMoney(std::int64_t amount);
    // Slides the holder by distance world units (down when positive) at the hub's nudging speed.
    engine::Routine Nudge(float distance);

    // As the respin holds the cell.
    [[nodiscard]] int SymbolId() const override { return symbolId; }
    [[nodiscard]] bool IsLocked() const override { return isLocked; }
    void SetLocked(bool locked) override { isLocked = locked; }
    void ActionPlayActive() override { (void)ActionPlay(EnumSymbolActionType::Active, true); }

protected:
    void Awake() override;

private:
    StageSceneData* Data();

    StageSceneData* sData_ = nullptr;
    bool gathered_ = false;
};

// Registers SlotAction as "v1:SlotAction" (part of RegisterStageV1Components).
void RegisterSlotAction(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
