#pragma once
// The bottom bar of an engine-v2 stage and the door every spin goes through: the stage kernel's bar with
// this engine's spin gate (a bonus ready or running holds every spin), the free-spin count on the reels,
// the three-spin respin that counts as a free spin, the restored free spins and bonus game, the slide back
// with the buttons given back, and the boost panel marked shown in the bar's state word.
//
// One per stage scene. It listens on the event bus from the moment it comes up until it is destroyed and
// is set up by the stage start-up through Init.

#include "engine/object/Ref.h"
#include "engine/ui/TextMesh.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

// The engine's names for the spin bar that both engines share.
struct SpinBarNames {
    using Hub = StageSceneData;
    // Money labels show the whole amount.
    static constexpr bool kLabels32 = false;
};

} // namespace Tarvo::StageScene_v2

extern template class Tarvo::StageKernel::SpinBarFrame<Tarvo::StageScene_v2::SpinBarNames>;

namespace Tarvo::StageScene_v2 {

class SpinBar : public StageKernel::SpinBarFrame<SpinBarNames> {
public:
    engine::Ref<engine::TextMesh> respinCount; // remaining free spins on the reels

    void ImportFreeSpin() override;
    void EvUI_SpinbarUp() override;
    void EvUI_SpinbarOn() override;
    void EvUI_SpinbarOff() override;
    void EvUI_ChangeBoMulti() override;
    // Whether every bit of the hub's bar state but Es_Moving is set; false without a hub.
    [[nodiscard]] static bool SpinbarActive();

protected:
    [[nodiscard]] bool Refused() const override;
    [[nodiscard]] bool CountsFreeSpin() const override;
    void ClearFreeSpinMoney() override;
    void FreeSpinCountText() override;
    [[nodiscard]] bool HintBarred() const override;
    [[nodiscard]] bool BoostShown() const override { return BarHas(SB::Es_Boost); }
    void SetBoostShown(bool shown) override;
    void HubSetBoostCnt() override;
    void HubResetBoost() override;
    [[nodiscard]] int HubMaxBoostLevel() const override;

private:
    void SetButtons(bool on);
};

// Registers SpinBar for scene descriptions (part of RegisterStageV2Components).
void RegisterSpinBar(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2
