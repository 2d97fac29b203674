#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarFixture.h"
#include "core/settings/SpinSetting.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using HS = EnumStageHitState;

// The engine's queued start of the next auto spin, after the spin before has ended.
void QueuedSpinStart() { Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin); }

TEST_F(SpinBarFixture, TheAutoButtonOpensTheMenuClosesItAndEndsAutoPlay) {
    bar->Init();
    bar->EvUI_Auto();
    EXPECT_TRUE(BarHas(SB::Es_AutoSelect));
    EXPECT_TRUE(bar->autoMenu->gameObject()->activeSelf());
    bar->autoButton->onClick.Invoke(); // pressed again: closed, and it stays closed
    EXPECT_FALSE(BarHas(SB::Es_AutoSelect));
    e.RunFor(0.5);
    EXPECT_FALSE(bar->autoMenu->gameObject()->activeSelf());

    bar->EvUI_Auto();
    bar->AutoSelect(1);
    EXPECT_FALSE(BarHas(SB::Es_AutoSelect));
    EXPECT_TRUE(StageHas(SS::Es_Auto));
    events.clear();
    bar->EvUI_Auto(); // during auto play: ends it, opens nothing
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_FALSE(NextHas(SS::Es_Auto));
    EXPECT_FALSE(BarHas(SB::Es_AutoSelect));
    EXPECT_EQ(Count("Ev_AutoStop"), 1);
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(Shown(bar->stopButton));
}

TEST_F(SpinBarFixture, TheBetButtonEndsAutoPlayAndOpensTheBetMenu) {
    bar->Init();
    bar->AutoSelect(0);
    bar->EvUI_Bet();
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_TRUE(Heard("Ev_AutoStop"));
    EXPECT_TRUE(BarHas(SB::Es_BetSelect));
    e.RunFor(1.5);
    EXPECT_EQ(spins, 0); // the first auto spin no longer comes
}

TEST_F(SpinBarFixture, FiveAutoSpinsStartASecondAfterTheChoiceAndEndAfterTheFifth) {
    bar->Init();
    bar->AutoSelect(0);
    EXPECT_EQ(sd->autoCnt, 5);
    EXPECT_TRUE(StageHas(SS::Es_Auto));
    EXPECT_TRUE(NextHas(SS::Es_Auto));
    EXPECT_FALSE(Shown(bar->spinButton));
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_TRUE(Shown(bar->stopButton));
    EXPECT_FALSE(bar->boostButton->interactable());
    EXPECT_EQ(bar->autoText->text(), "5");
    EXPECT_FALSE(bar->auto_spin->enabled());

    e.RunFor(0.95);
    EXPECT_EQ(spins, 0);
    e.RunFor(0.1);
    ASSERT_EQ(spins, 1);
    EXPECT_EQ(sd->autoCnt, 4);
    EXPECT_EQ(bar->autoText->text(), "4");
    for (int k = 2; k <= 5; ++k) {
        EndSpin();
        QueuedSpinStart();
        EXPECT_EQ(spins, k);
    }
    EXPECT_EQ(sd->autoCnt, 0);
    EXPECT_FALSE(StageHas(SS::Es_Auto)); // the fifth spin took the state without auto play
    EXPECT_EQ(gd().usr.uInfo.coin, 1'000'000 - 5 * 1400);
    EndSpin();
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_FALSE(Shown(bar->stopButton));
}

TEST_F(SpinBarFixture, TheFirstAutoSpinWaitsForAnOpenPopup) {
    bar->Init();
    gd().topState = Lib::EnumTopState::Es_Popup;
    bar->AutoSelect(0);
    e.RunFor(3);
    EXPECT_EQ(spins, 0);
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.6);
    EXPECT_EQ(spins, 1);
}

TEST_F(SpinBarFixture, AutoPlayStopsOnABonusGameAndTheBarTurnsIdleWhenTheEngineEndsIt) {
    bar->Init();
    bar->AutoSelect(1); // 20 spins
    e.RunFor(1.1);
    ASSERT_EQ(spins, 1);
    // The spin hit the bonus game: the engine runs it instead of the next spin.
    sd->SetHitState(HS::Es_BonusHit);
    sd->opState |= EnumStageOption::Eo_Bonus;
    EndSpin();
    EXPECT_FALSE(Shown(bar->spinButton)); // auto play goes on for now
    sd->enumStageState |= SS::Es_BonusGame;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_AutoClose); // the bonus game starts
    const int finished = SpinStartsFinished();
    QueuedSpinStart();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(sd->autoCnt, 19);
    EXPECT_EQ(SpinStartsFinished(), finished + 1);
    // The stop button is no use while the bonus game runs.
    bar->EvUI_Stop();
    EXPECT_TRUE(StageHas(SS::Es_Auto));
    // The bonus game ends and the engine ends auto play with it.
    sd->enumStageState &= ~(SS::Es_BonusGame | SS::Es_Auto);
    sd->nextState &= ~SS::Es_Auto;
    sd->RemoveHitState(HS::Es_BonusHit);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinEnd);
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_FALSE(Shown(bar->stopButton));
}

TEST_F(SpinBarFixture, ABoostPurchaseEndsAutoPlayButLeavesTheFreeSpinLookAlone) {
    for (bool fs : {false, true}) {
        SCOPED_TRACE(fs ? "free spins" : "normal spins");
        bar->Init();
        bar->AutoSelect(2);
        events.clear();
        if (fs) sd->enumStageState |= SS::Es_FS;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_AutoOff);
        EXPECT_FALSE(StageHas(SS::Es_Auto));
        EXPECT_FALSE(NextHas(SS::Es_Auto));
        EXPECT_EQ(sd->autoCnt, 0);
        EXPECT_EQ(Heard("Ev_AutoStop"), !fs);
        EXPECT_EQ(Shown(bar->spinButton), !fs);
        EXPECT_EQ(bar->autoText->text(), fs ? "100" : "");
        sd->enumStageState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        bar->spinButton->gameObject()->SetActive(true);
    }
    events.clear();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_AutoOff); // no auto play: nothing
    EXPECT_FALSE(Heard("Ev_AutoStop"));
}

TEST_F(SpinBarFixture, AutoCountsComeFromTheSpinSetting) {
    gd().spin.autoSpinNum = {10, 30, 50};
    bar->Init();
    EXPECT_EQ(bar->autoValue, (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(bar->autoItem[1]->GetComponent<engine::Text>()->text(), "30");
    std::vector<std::string> sent;
    SpinBar::reports().sendAnalytics = [&](const std::string& name, const std::string& category,
                                           const std::string& parameter) {
        sent.push_back(name + "/" + category + "/" + parameter);
    };
    bar->AutoSelect(2);
    EXPECT_EQ(sd->autoCnt, 50);
    EXPECT_EQ(sent, (std::vector<std::string>{"횟수 선택/자동/50회"}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
