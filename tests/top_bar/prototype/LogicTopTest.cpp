#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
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

} // namespace
} // namespace Tarvo::Top
