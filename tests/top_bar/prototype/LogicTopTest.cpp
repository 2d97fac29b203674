#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/prototype/LogicTop.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;

TEST(PrototypeCoinCount, LengthByTheWinThresholds) {
    struct Row {
        float delta, want;
    };
    // Bet 100: a big win from 500, a mega win from 1000.
    const Row rows[] = {{499, 1}, {500, 1.5f}, {999, 1.5f}, {1000, 2}, {-1000, 1}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(LogicTop::CoinDuration(r.delta, 100, 5, 10), r.want) << r.delta;
}

class PrototypeTop : public Lib::testing::GlobalDataFixture {
protected:
    PrototypeTop() {
        (void)gd();
        (void)EventBag::Instance();
        gd().usr.uInfo.coin = 10000;
        gd().usr.uInfo.lev = 3;
        gd().usr.uInfo.exp = 50;
        gd().betMoney = 100;
        engine::GameObject* o = engine::GameObject::Create("top");
        top = o->AddComponent<LogicTop>();
        top->txtMoney = engine::GameObject::Create("money")->AddComponent<engine::Text>();
        top->txtLevel = engine::GameObject::Create("level")->AddComponent<engine::Text>();
        top->panLevelUp = engine::GameObject::Create("levelUp");
        top->panLevelUp->SetActive(false);
        top->panOption = engine::GameObject::Create("option");
        top->panOption->SetActive(false);
        top->expNext = 100;
        e.RunFrames(1); // starts: draws and listens
    }
    LogicTop* top = nullptr;
};

TEST_F(PrototypeTop, ASecondChangeCountsOnFromTheShownValue) {
    EXPECT_EQ(top->txtMoney->text(), "10,000");
    gd().evTop_CoinChange = 600;
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    EXPECT_EQ(gd().evTop_CoinChange, 0);
    e.RunFor(0.75); // half of 1.5 s
    EXPECT_NEAR(top->coinNow, 10300, 15);
    gd().evTop_CoinChange = 400;
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    EXPECT_NEAR(top->coinSt, 10300, 15) << "from the shown value";
    e.RunFor(0.95);
    EXPECT_TRUE(top->bCoinChange) << "100 coins left take 1 s";
    e.RunFor(0.1);
    EXPECT_FALSE(top->bCoinChange);
    EXPECT_EQ(top->txtMoney->text(), "10,400");
}

TEST_F(PrototypeTop, AFullBarLevelsUpAndShowsThePanelForThreeSeconds) {
    LogicTopTest panel;
    panel.ExpAdd(); // 150 experience, announced 100
    e.RunFrames(1);
    e.RunFor(0.5);
    EXPECT_EQ(gd().usr.uInfo.lev, 4);
    EXPECT_EQ(gd().usr.uInfo.exp, 50);
    EXPECT_EQ(top->txtLevel->text(), "4");
    EXPECT_TRUE(top->panLevelUp->activeSelf());
    EXPECT_TRUE(Lib::UtilEnum::HasState(top->topState, EnumTopState::Es_LevelUp));
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, EnumTopState::Es_LevelUp)) << "flags of its own";
    e.RunFor(3);
    EXPECT_FALSE(top->panLevelUp->activeSelf());
    EXPECT_FALSE(Lib::UtilEnum::HasState(top->topState, EnumTopState::Es_LevelUp));
}

TEST_F(PrototypeTop, TheOptionPanelFollowsItsFlag) {
    top->Click_BtnOption();
    EXPECT_TRUE(top->panOption->activeSelf());
    top->Click_BtnOption();
    EXPECT_FALSE(top->panOption->activeSelf());
}

// The test scene's bar and its panel, as shipped: the panel's buttons drive the bar by its events.
class PrototypeScene : public Lib::testing::GlobalDataFixture {};

TEST_F(PrototypeScene, ThePanelsButtonsDriveTheShippedBar) {
    Lib::GlobalData& g = gd();
    (void)EventBag::Instance();
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    g.usr.uInfo.coin = 10000;
    g.usr.uInfo.lev = 3;
    g.usr.uInfo.exp = 900;
    g.betMoney = 100;
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/LogicTop", nullptr);
    ASSERT_TRUE(made) << made.error();
    engine::GameObject* root = *made;
    LogicTop* top = root->GetComponent<LogicTop>();
    ASSERT_NE(top, nullptr);
    e.RunFrames(1); // starts: draws the bar
    EXPECT_FLOAT_EQ(top->expProgressWidth, 300) << "from the bar's start mark to its end mark";
    EXPECT_EQ(top->txtMoney->text(), "10,000");
    EXPECT_EQ(top->txtExpPercent->text(), "90%") << "900 of the scene's 1000";
    EXPECT_FALSE(top->btnSale->activeSelf());
    const auto press = [&](const char* name) {
        engine::GameObject* b = root->FindChild(std::string("TestPanel/") + name);
        ASSERT_NE(b, nullptr) << name;
        b->GetComponent<engine::Button>()->onClick.Invoke();
    };
    press("CoinDown");
    EXPECT_EQ(g.usr.uInfo.coin, 9000);
    e.RunFrames(1); // the event comes a frame later
    // The panel both changes the coins and announces the change; the bar counts to coins + announced.
    EXPECT_FLOAT_EQ(top->coinEn, 8000);
    e.RunFor(0.5);
    EXPECT_TRUE(top->bCoinChange) << "a loss always takes one second";
    e.RunFor(0.6);
    EXPECT_FALSE(top->bCoinChange);
    EXPECT_EQ(top->txtMoney->text(), "8,000");
    // 100 more experience fills the bar: a level, and its panel.
    press("ExpAdd");
    e.RunFor(1.0);
    EXPECT_EQ(g.usr.uInfo.lev, 4);
    EXPECT_EQ(g.usr.uInfo.exp, 0);
    EXPECT_TRUE(top->panLevelUp->activeSelf());
    EXPECT_EQ(top->txtLevel->text(), "4");
    // The bar's own buttons: the option panel follows its flag.
    root->FindChild("OptionButton")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(top->panOption->activeSelf());
    root->FindChild("OptionButton")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(top->panOption->activeSelf());
    EXPECT_NE(root->FindChild("ExpGen")->GetComponent<ExpGen>(), nullptr);
}

} // namespace
} // namespace Tarvo::Top
