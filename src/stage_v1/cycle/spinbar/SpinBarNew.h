#pragma once
// The bottom bar of an engine-v1 stage and the door every spin goes through: the stage kernel's bar with
// this engine's spin gate, the mission button, the restored free spins, the slide back into view with the
// buttons of the stages that give them back, the boost panel kept by its own flag, and the hub's boost
// steps through the stage act view beside the hub.
//
// One per stage scene. It listens on the event bus from the moment it comes up until it is destroyed and
// is set up by the stage start-up through Init.

#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"
#include "stage_v1/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::SpinBar {

// The engine's names for the spin bar that both engines share.
struct SpinBarNames {
    using Hub = StageSceneData;
    // The bar keeps its amounts in 32 bits: a money label shows an amount's low 32 bits, without sign.
    static constexpr bool kLabels32 = true;
};

} // namespace Tarvo::StageScene::SpinBar

extern template class Tarvo::StageKernel::SpinBarFrame<Tarvo::StageScene::SpinBar::SpinBarNames>;

namespace Tarvo::StageScene::SpinBar {

class SpinBarNew : public StageKernel::SpinBarFrame<SpinBarNames> {
public:
    engine::Ref<engine::Button> mission; // optional
    // Held for the scene; nothing reads them.
    engine::Sprite auto_spin_on, auto_spin_off;
    engine::Ref<engine::Image> missionIcon;
    engine::Ref<engine::Text> missionText;

    bool boostOn = false; // the boost panel is shown

    void ImportFreeSpin() override;
    void EvUI_SpinbarUp() override;
    void EvUI_SpinbarOn() override;
    void EvUI_SpinbarOff() override;
    // The boost multiplier changed: its text is written again.
    void EvUI_ChangeBoMulti() override { ChangeMulti(); }
    void ChangeMulti();
    // The bar's animator gets the bool "bonus" from whether it was in view (no raiser in the game).
    void EvUI_SpinbarMove();
    // Gives the bar back: the spin, stop, auto (outside free spins), bet, mission and pay-table buttons.
    void ButtonOn();
    // Takes the bet, mission and pay-table buttons; nothing calls it.
    void ButtonOff();
    // After a second hides the spin button and shows stop unless the boost panel is shown; nothing starts it.
    engine::Routine CoSpin();
    // Waits one frame; nothing starts it.
    engine::Routine DecreaseBoostCor();

    // Whether the engine-v1 stage in play shows its bar (Es_Show); false without a stage.
    [[nodiscard]] static bool SpinbarActive();

protected:
    void Awake() override;
    [[nodiscard]] bool Refused() const override;
    [[nodiscard]] bool CountsFreeSpin() const override;
    // A free spin reaches the engine one frame after its request.
    void RaiseFreeSpin() override;
    [[nodiscard]] bool FreeSpinAsked() const override;
    void ClearFreeSpinMoney() override;
    void ResetFreeSpinTotals() override;
    [[nodiscard]] bool HintBarred() const override;
    void AfterInitBoost() override;
    void BindOwnButtons() override;
    [[nodiscard]] bool BoostShown() const override { return boostOn; }
    void SetBoostShown(bool shown) override;
    void HubSetBoostCnt() override;
    void HubResetBoost() override;
    [[nodiscard]] int HubMaxBoostLevel() const override;

private:
    std::int64_t freeSpinAskedFrame_ = -1; // the frame the last free spin went to the engine
};

// Registers SpinBarNew under the scope "v1" for scene descriptions.
void RegisterSpinBarNew(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar
