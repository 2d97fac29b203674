#pragma once
// The animated form of one symbol: a pooled copy ("slotAction" pool, template named by the symbol id)
// placed over a landed row, on the kernel's. This engine's form adds how the states play and stop, the
// value text of money symbols, the swap to the reel row's masked materials, and the nudge.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "stage_kernel/reels/cell/EnumSymbolActionType.h"
#include "stage_kernel/reels/cell/SlotAction.h"
#include "stage_v2/data/IRespin.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EnumSymbolActionType;

class SlotAction : public StageKernel::SlotAction, public IRespinSlot {
public:
    engine::Ref<engine::TextMesh> normalMoneyText;
    bool noMask = false;
    std::int64_t coinAmount = 0;
    std::vector<engine::Ref<engine::Renderer>> moneyRenderers;
    std::vector<std::vector<engine::Material>> activeMaterials, activeFSMaterials, stopActiveMaterials, changeMaterials,
        moneyMaterials;
    std::vector<engine::Material> normalMaterials;
    bool lockAni = false;

    void ActiveSymbol(int order);
    void RemoveSymbol() { ActionStop(); }
    void ActionStop() override;
    // As the respin holds the cell.
    [[nodiscard]] int SymbolId() const override { return symbolId; }
    [[nodiscard]] bool IsLocked() const override { return isLocked; }
    void SetLocked(bool locked) override { isLocked = locked; }
    void ActionPlayActive() override { (void)ActionPlay(EnumSymbolActionType::Active, true); }
    engine::Routine Nudge(float distance);
    void SetMaterial(const std::vector<engine::Material>& material);
    void SetMaterial();
    void SetMoney(std::int64_t amount);
    void ImportSetMoney(std::int64_t amount);

protected:
    void Awake() override;
    // A Spin3 respin shows the coin value of every playing money symbol.
    void OnActivePlay() override;
    void OnReset() override;
    [[nodiscard]] bool RemembersStopForm() const override { return false; }
    void GatherForm(EnumSymbolActionType form, engine::GameObject* root,
                    std::vector<engine::Ref<engine::Renderer>>& out) override;

private:
    StageSceneData* Data();
    void Gather(engine::GameObject* root, std::vector<engine::Ref<engine::Renderer>>& out,
                std::vector<std::vector<engine::Material>>* saved);
    [[nodiscard]] bool HasSpin3Respin();

    StageSceneData* sData_ = nullptr;
    std::vector<std::pair<engine::Ref<engine::Renderer>, int>> baseOrders_;
    bool gathered_ = false;
};

// Registers SlotAction for scene descriptions (part of RegisterReelComponents).
void RegisterSlotAction(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
