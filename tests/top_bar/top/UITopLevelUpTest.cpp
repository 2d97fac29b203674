#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/base/UtilEnum.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/LevelUpSetting.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {
namespace {

using Top::UITop;
using Top::testing::TextOf;
using E = EnumEvent;

class TopLevelUp : public testing::TopBarFixture {
protected:
    TopLevelUp() {
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        gd().usr.uInfo.lev = 12;
        gd().usr.uInfo.exp = 40;
        gd().usr.uInfo.nExp = 5000;
        gd().topExpChangeRate = 1;
        StageListData s;
        s.sNo = 100;
        s.line = 25;
        gd().selectedStage = s;
        gd().selectRClass = 1;
        gd().betLevel = 2;
        bar = Top::testing::MakeBar(gd());
        for (E ev : {E::EvPlay_Pause, E::EvPlay_Play, E::EvPlay_PauseOff, E::Ev_LevelUp}) Watch(ev);
    }
    void Open(int reward, int next) {
        gd().usr.reward = reward;
        gd().usr.nextReward = next;
        EventBag::Invoke(E::EvPop_LevelUp);
    }
    [[nodiscard]] bool Open() const { return bar->panLevelUp->gameObject()->activeSelf(); }
    engine::Ref<UITop> bar;
};

TEST_F(TopLevelUp, BothRewardsShareTheUnitOfTheLarger) {
    struct Case {
        int reward, next;
        const char *bonus, *nextText;
    } cases[] = {
        {800000, 1200000, "800K", "1,200K"},
        {200000, 240000, "200,000", "240,000"},
        {999999, 1000000, "999K", "1,000K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        Open(c.reward, c.next);
        EXPECT_EQ(TextOf(bar->levelupBonus), c.bonus);
        EXPECT_EQ(TextOf(bar->levelupNext), c.nextText);
        EXPECT_EQ(TextOf(bar->levelupLevel), "12");
    }
}

TEST_F(TopLevelUp, OpeningPausesTheStageAndCreditsTheReward) {
    Open(3000, 4000);
    EXPECT_TRUE(Open());
    EXPECT_EQ(gd().coinAniMoney, 3000);
    EXPECT_EQ(gd().PeekPopup(), &bar->levelupPopup);
    EXPECT_TRUE(UtilEnum::HasState(gd().topState, EnumTopState::Es_LevelUp));
    // The pause, then the coin animation request lets play on again for the count-up.
    ASSERT_GE(raised.size(), 2u);
    EXPECT_EQ(raised[0], E::EvPlay_Pause);
    EXPECT_EQ(raised[1], E::EvPlay_PauseOff);
    e.RunFor(10);
    EXPECT_TRUE(Open()) << "without auto-close it waits for the player";
}

TEST_F(TopLevelUp, AutoCloseClosesOnceAfterItsTime) {
    gd().levelUp->autoClose = true;
    gd().levelUp->autoCloseTi = 3;
    Open(100, 200);
    e.RunFor(2.9);
    EXPECT_TRUE(Open());
    raised.clear();
    e.RunFor(0.7);
    EXPECT_FALSE(Open());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::Ev_LevelUp), 1);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::EvPlay_Play), 1);
}

TEST_F(TopLevelUp, APlayerWhoClosesFirstIsNotClosedAgain) {
    gd().levelUp->autoClose = true;
    Open(100, 200);
    e.RunFor(1);
    bar->CloseLevUp();
    e.RunFor(1);
    EXPECT_FALSE(Open());
    raised.clear();
    e.RunFor(3);
    EXPECT_TRUE(raised.empty()) << "the auto-close finds it closed";
}

TEST_F(TopLevelUp, TheMinimumBetCountsToTheNewBet) {
    Open(100, 200);
    bar->OnLevelUpOpen();
    e.RunFor(1.2);
    EXPECT_EQ(TextOf(bar->minNext), "12,000") << "level 12 x 25 lines x 10 x 4";
    gd().selectedStage.reset();
    bar->minNext->SetText("");
    bar->OnLevelUpOpen();
    e.RunFor(1.2);
    EXPECT_EQ(TextOf(bar->minNext), "") << "no stage, no bet";
}

TEST_F(TopLevelUp, ClosingShowsTheNewLevelOnlyWhenThePopupHasGone) {
    bar->txtLevel->SetText("11");
    Open(100, 200);
    bar->CloseLevUp();
    EXPECT_EQ(TextOf(bar->txtLevel), "11");
    e.RunFor(0.6);
    EXPECT_EQ(TextOf(bar->txtLevel), "12");
    EXPECT_FALSE(UtilEnum::HasState(gd().topState, EnumTopState::Es_LevelUp));
}

TEST_F(TopLevelUp, NothingOpensInTheLoadingScene) {
    gd().enumSceneState = EnumSceneState::Es_LoadingScene;
    Open(100, 200);
    EXPECT_FALSE(Open());
}

} // namespace
} // namespace Tarvo::Lib
