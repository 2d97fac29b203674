#pragma once
// Earlier normal-spin and free-spin bars driven by the test top bar's spin-bar events (EvSpinBar_...).
// No stage builds them; a test scene may. A normal spin takes a fixed 99 coins, and nothing is settled
// with the in-app server.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_v1/cycle/spinbar/BtnObj.h"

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

class LogicSpinBar : public engine::Component {
public:
    static constexpr int kSpinCost = 99;
    static constexpr float kLongPress = 1; // seconds a press holds to toggle the auto menu

    engine::Ref<engine::GameObject> autoMenu;
    engine::Ref<BtnObj> btnPayTable, btnBetMinus, btnBetPlus, btnBetMax, btnFast, btnSpin, btnStop, btnAuto;
    engine::Ref<engine::Text> txtBetMoney, txtBetMoneyFS, txtHitMoney, txtHitMent, txtAutoCnt;
    engine::Ref<engine::GameObject> imgBetTotal, imgBetMax, txtSpin, txtAutoMent, spinBarNS, spinBarFS;
    int betLevelSt = 0, betLevelEn = 3;
    float betMoney = 0;
    bool bCoSpinPointerDown = false, bSpinPointerDown = false, bSpinPointerAuto = false, bSpinPointerExit = false;

    // The bet: held inside the allowed levels, shown in both bet texts, and the buttons at the ends.
    void SetBet();
    void Click_BtnBetMinus();
    void Click_BtnBetPlus();
    void Click_BtnBetMax();
    void Click_BtnStop();
    void Click_BtnAuto();
    void Click_BtnAutoMenu(int cnt);
    // The spin button as a long press: pressed, released, left.
    void SpinPointerDown();
    void SpinPointerUp();
    void SpinPointerExit();

    void EvSpinBar_SpinStart();
    void EvSpinBar_SpinEnd();
    void EvSpinBar_ChangeNS();
    void EvSpinBar_ButtonOff();
    void EvSpinBar_ButtonOn();
    void EvSpinBar_Nothing() {}

protected:
    void Start() override;

private:
    engine::Routine SpinLater();
    engine::Routine LongPress();
    void AutoMenu(bool open);
    [[nodiscard]] bool AutoMenuOpen() const;
    void Others(bool on);
    Lib::GlobalData* gData_ = nullptr;
    StageSceneData* sData_ = nullptr;
    bool menuAtPress_ = false;
    engine::RoutineHandle longPress_;
};

class LogicSpinBarFS : public engine::Component {
public:
    engine::Ref<engine::Text> txtSpinsLeft, txtHitMoney, txtHitMent;
    engine::Ref<BtnObj> btnSpin, btnStop;
    engine::Ref<engine::GameObject> spinBarNS, spinBarFS;

    void EvSpinBar_ChangeFS();
    void EvSpinBar_SpinStartFS();
    void EvSpinBar_SpinEnd();
    void Click_BtnStop();

protected:
    void Start() override;

private:
    void SpinsLeft();
    StageSceneData* sData_ = nullptr;
};

void RegisterLogicSpinBars(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar
