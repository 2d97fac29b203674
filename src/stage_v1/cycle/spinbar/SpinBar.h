#pragma once
// An earlier bar of an engine-v1 stage, of two kinds (normal spins, free spins), driven by the same spin
// bar events as the live bar. No stage builds it; a test scene may. A normal spin on it takes a fixed 99
// coins, and nothing is settled with the in-app server.

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/parts/ICommon.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::SpinBar {

enum class SpinBarType : int { NormalSpinBar = 0, FreeSpinBar = 1 };

class SpinBar : public engine::Component, public StageKernel::ICommon {
public:
    static constexpr int kSpinCost = 99;

    SpinBarType type = SpinBarType::NormalSpinBar;
    engine::Ref<engine::Button> spin, stop, skip, autoButton, betSelect, mission, payTable;
    engine::Ref<engine::Animator> autoMenu, betMenu;
    std::vector<engine::Ref<engine::Button>> autoItem, betItem;
    engine::Ref<engine::Text> autoText, bet, totalBet, freeSpinCount, freeSpinTotalMoney, freeSpinMoney, missionText;
    engine::Ref<engine::Image> missionIcon;
    engine::Ref<engine::Animator> spinbarAnim;
    std::vector<int> autoValue{5, 20, 100};
    std::vector<float> betValue{1000, 2000, 3000};
    bool autoSelectOpen = false, betSelectOpen = false, spinbarShow = true;

    void Init() override;
    void EvUI_Spin();
    void EvUI_Stop();
    void EvUI_Bet();
    void BetSelect(int index);
    void EvUI_Auto();
    void AutoSelect(int index);
    void EvUI_SpinEnd();
    void EvUI_FreeSpinMoney();
    void EvUI_SpinbarMove();
    void EvUI_Mission() { CloseMenus(); }
    void EvUI_Info() { CloseMenus(); }

protected:
    void Awake() override;

private:
    void SpinNS();
    void SpinFS();
    void StartSpin();
    void CloseMenus();
    void OpenMenu(const engine::Ref<engine::Animator>& menu, const char* state, bool& open);
    void CloseMenu(const engine::Ref<engine::Animator>& menu, const char* state, bool& open);
    void SetButtons(bool on);
    engine::Routine ShowStopLater();
    engine::Routine HideLater(engine::Ref<engine::GameObject> object, float seconds);
    [[nodiscard]] bool Active() const;
    Lib::GlobalData* gData_ = nullptr;
    StageSceneData* sData_ = nullptr;
};

void RegisterPrototypeSpinBar(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar
