#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_v1/cycle/spinbar/BtnObj.h"
#include "stage_v1/cycle/spinbar/LogicSpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBar.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::SpinBar {
namespace {

using SS = EnumStageSceneState;

class PrototypeBars : public Lib::testing::GlobalDataFixture {
protected:
    PrototypeBars() {
        auto* hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->SetActive(false);
        sd = hubObject->AddComponent<StageSceneData>();
        sd->gameId = 400;
        hubObject->SetActive(true);
        sd->stageSceneState = SS::Es_Play;
        gd().usr.uInfo.coin = 1000;
        Lib::EventBag::AddListening(Lib::EnumEvent::Ev_Spin, [this] { ++spins; });
    }
    engine::Ref<engine::Button> Button(const char* name) {
        return engine::Ref<engine::Button>(engine::GameObject::Create(name)->AddComponent<engine::Button>());
    }
    engine::Ref<BtnObj> Wrapped(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Button>();
        return engine::Ref<BtnObj>(go->AddComponent<BtnObj>());
    }
    StageSceneData* sd = nullptr;
    int spins = 0;
};

TEST_F(PrototypeBars, ANormalSpinTakesNinetyNineCoinsAndSaysSo) {
    auto* go = engine::GameObject::Create("bar");
    go->SetActive(false);
    auto* bar = go->AddComponent<SpinBar>();
    bar->spin = Button("spin");
    bar->bet = engine::Ref<engine::Text>(engine::GameObject::Create("bet")->AddComponent<engine::Text>());
    go->SetActive(true);
    EXPECT_EQ(bar->bet->text(), "$1,000");
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    EXPECT_EQ(gd().usr.uInfo.coin, 901);
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, -99.0f); // the change the top bar shows is what was taken
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->stageSceneState, SS::Es_Spin));
    e.RunFrames(1);
    EXPECT_EQ(spins, 1);
    sd->nextState |= SS::Es_Respin; // a respin takes nothing
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    EXPECT_EQ(gd().usr.uInfo.coin, 901);
}

TEST_F(PrototypeBars, AFreeSpinBarCountsTheRunDownAndTakesNothing) {
    auto* go = engine::GameObject::Create("bar");
    go->SetActive(false);
    auto* bar = go->AddComponent<SpinBar>();
    bar->type = SpinBarType::FreeSpinBar;
    bar->freeSpinCount = engine::Ref<engine::Text>(engine::GameObject::Create("fs")->AddComponent<engine::Text>());
    go->SetActive(true);
    sd->fsCnt = 6;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    EXPECT_EQ(sd->fsCnt, 5);
    EXPECT_EQ(bar->freeSpinCount->text(), "5");
    EXPECT_EQ(gd().usr.uInfo.coin, 1000);
}

TEST_F(PrototypeBars, TheButtonWrapperGivesBackWhatItRemembered) {
    const auto b = Wrapped("b");
    b->Interactable(false);
    b->Off();
    b->On();
    EXPECT_FALSE(b->Interactable());
    b->Interactable(true);
    b->Off();
    EXPECT_FALSE(b->Interactable());
    b->On();
    EXPECT_TRUE(b->Interactable());
}

TEST_F(PrototypeBars, TheLogicBarHoldsTheBetInsideItsLevels) {
    sd->betMoneyList = {100, 200, 400, 800};
    auto* go = engine::GameObject::Create("logic");
    auto* bar = go->AddComponent<LogicSpinBar>();
    bar->betLevelSt = 1;
    bar->betLevelEn = 2;
    bar->btnBetPlus = Wrapped("plus");
    bar->btnBetMinus = Wrapped("minus");
    bar->txtBetMoney = engine::Ref<engine::Text>(engine::GameObject::Create("t")->AddComponent<engine::Text>());
    e.RunFrames(1);
    EXPECT_EQ(sd->betLevel, 1);
    EXPECT_EQ(bar->txtBetMoney->text(), "200");
    EXPECT_FALSE(bar->btnBetMinus->Interactable());
    bar->Click_BtnBetPlus();
    bar->Click_BtnBetPlus();
    EXPECT_EQ(sd->betLevel, 2);
    EXPECT_EQ(bar->txtBetMoney->text(), "400");
    EXPECT_FALSE(bar->btnBetPlus->Interactable());
}

TEST_F(PrototypeBars, AHeldSpinButtonOpensTheAutoMenuAndAShortPressSpins) {
    auto* go = engine::GameObject::Create("logic");
    auto* bar = go->AddComponent<LogicSpinBar>();
    bar->btnSpin = Wrapped("spin");
    bar->autoMenu = engine::Ref<engine::GameObject>(engine::GameObject::Create("autoMenu"));
    e.RunFrames(1);
    bar->SpinPointerDown();
    e.RunFor(1.1);
    bar->SpinPointerUp();
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->stageSceneState, SS::Es_AutoMenu));
    EXPECT_EQ(spins, 0);
    bar->SpinPointerDown(); // pressed with the menu open and let go at once: the menu closes
    bar->SpinPointerUp();
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->stageSceneState, SS::Es_AutoMenu));
    bar->SpinPointerDown();
    bar->SpinPointerUp();
    e.RunFrames(1);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 901);
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar
