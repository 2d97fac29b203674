#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarFixture.h"
#include "core/settings/TutorialSetting.h"
#include "engine/animation/Animator.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using SA = EnumSpinbarAction;
using HS = EnumStageHitState;

TEST(SpinBarTotalWin, CountsLongerFromTheBigAndTheMegaWinRate) {
    struct Case {
        double amount;
        float seconds;
    };
    // Bet 1000, big-win rate 5, mega-win rate 10.
    const Case cases[] = {{0, 1}, {4999, 1}, {5000, 1.5f}, {9999, 1.5f}, {10000, 2}, {250000, 2}};
    for (const Case& c : cases) EXPECT_EQ(SpinBar::TotalWinDuration(c.amount, 1000, 5, 10), c.seconds) << c.amount;
    EXPECT_EQ(SpinBar::TotalWinDuration(2999, 1000, 3, 4), 1.0f);
    EXPECT_EQ(SpinBar::TotalWinDuration(3000, 1000, 3, 4), 1.5f);
    EXPECT_EQ(SpinBar::TotalWinDuration(4000, 1000, 3, 4), 2.0f);
}

TEST_F(SpinBarFixture, TheTotalWinCountsUpOverItsDuration) {
    struct Case {
        std::int64_t win;
        double seconds;
        const char* shown;
    };
    const Case cases[] = {{4999, 1, "4,999"}, {5000, 1.5, "5,000"}, {10000, 2, "10,000"}};
    bar->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        sd->betMoney = 1000;
        gd().lastWin = c.win;
        bar->totalWin->SetText("");
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_TotalWin);
        EXPECT_EQ(bar->totalWin->text(), "0");
        e.RunFor(c.seconds - 0.1);
        EXPECT_NE(bar->totalWin->text(), c.shown);
        e.RunFor(0.15);
        EXPECT_EQ(bar->totalWin->text(), c.shown);
        e.RunFor(0.5);
        EXPECT_EQ(bar->totalWin->text(), c.shown);
    }
}

TEST_F(SpinBarFixture, TheSpinThatEndsTheFreeSpinsShowsTheirTotalAtOnce) {
    bar->Init();
    sd->preState = SS::Es_Play | SS::Es_FS;
    sd->fsTotalMoney = 123456;
    gd().lastWin = 500;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_TotalWin);
    EXPECT_EQ(bar->totalWin->text(), "123,456");
}

TEST_F(SpinBarFixture, AFreeSpinWinCountsUpWithTheFreeSpinTotal) {
    bar->Init();
    sd->enumStageState |= SS::Es_FS;
    sd->betMoney = 1000;
    sd->fsMoney = 3000;
    bar->oldFSTotalMoney = 10000;
    sd->fsTotalMoney = 13000;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_TotalWin);
    e.RunFor(0.5);
    EXPECT_NE(bar->freeSpinMoney->text(), "3,000");
    EXPECT_NE(bar->freeSpinTotalMoney->text(), "13,000");
    e.RunFor(0.6);
    EXPECT_EQ(bar->freeSpinMoney->text(), "3,000");
    EXPECT_EQ(bar->freeSpinTotalMoney->text(), "13,000");
    EXPECT_EQ(bar->oldFSTotalMoney, 13000);
    EXPECT_EQ(bar->totalWin->text(), ""); // the normal total stays out of it

    // A bonus game inside free spins counts only the spin's figure, from the last win.
    sd->enumStageState |= SS::Es_BonusGame;
    gd().lastWin = 800;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_TotalWin);
    e.RunFor(1.1);
    EXPECT_EQ(bar->freeSpinMoney->text(), "800");
    EXPECT_EQ(bar->freeSpinTotalMoney->text(), "13,000");

    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_FreeSpinMoney);
    EXPECT_EQ(bar->freeSpinMoney->text(), "3,000");
}

TEST_F(SpinBarFixture, TheLooksChangeOnlyOnAPostedAction) {
    bar->Init();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeFS);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeNS);
    e.RunFor(1);
    EXPECT_FALSE(BarHas(SB::Es_Moving));
    EXPECT_FALSE(BarHas(SB::Es_Fs));
    EXPECT_FALSE(Shown(bar->freespinButton));
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_TRUE(barAnim->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_FALSE(Heard("EvUI_Display"));
}

TEST_F(SpinBarFixture, FreeSpinsChangeTheLookAndTheirEndChangesItBack) {
    bar->Init();
    e.RunFor(1.1);
    bar->EvUI_Bet();
    sd->fsCnt = 10;
    sd->fsMax = 10;
    sd->fsTotalMoney = 0;
    sd->SetSpinbarAction(SA::Es_Fs);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeFS);
    EXPECT_TRUE(BarHas(SB::Es_Moving));
    EXPECT_TRUE(BarHas(SB::Es_Fs));
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
    EXPECT_EQ(sd->displayMent, "10");
    EXPECT_TRUE(Heard("EvUI_Display"));
    e.RunFor(0.3); // the change reaches its switching point
    EXPECT_TRUE(Shown(bar->freespinButton));
    EXPECT_FALSE(Shown(bar->spinButton));
    EXPECT_FALSE(Shown(bar->stopButton));
    EXPECT_FALSE(bar->autoButton->interactable());
    EXPECT_FALSE(bar->auto_auto->enabled());
    EXPECT_EQ(bar->freeSpinCount->text(), "10/10");
    EXPECT_EQ(bar->respinCount->text(), "10");
    EXPECT_EQ(bar->freeSpinTotalMoney->text(), "0");
    e.RunFor(0.2);
    EXPECT_FALSE(BarHas(SB::Es_Moving));

    sd->fsCnt = 13;
    sd->fsMax = 15;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_Retrigger);
    EXPECT_EQ(bar->freeSpinCount->text(), "13/15");
    EXPECT_EQ(sd->displayMent, "13");

    bar->totalWin->SetText("9");
    sd->SetSpinbarAction(SA::Es_Ns);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeNS);
    EXPECT_TRUE(BarHas(SB::Es_Moving));
    EXPECT_FALSE(BarHas(SB::Es_Fs));
    e.RunFor(0.3);
    EXPECT_FALSE(Shown(bar->freespinButton));
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_TRUE(bar->autoButton->interactable());
    EXPECT_EQ(bar->freeSpinCount->text(), "");
    EXPECT_EQ(bar->totalBet->text(), "1,400");
    EXPECT_EQ(bar->totalWin->text(), "");
    e.RunFor(0.2);
    EXPECT_FALSE(BarHas(SB::Es_Moving));
    EXPECT_FALSE(Heard("EvNg_Action"));
}

TEST_F(SpinBarFixture, TheNormalLookAfterFreeSpinsLetsTheEngineGoOnToAPendingBonus) {
    bar->Init();
    sd->SetHitState(HS::Es_BonusHit);
    sd->SetSpinbarAction(SA::Es_Ns);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeNS);
    e.RunFor(0.3);
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(Heard("EvNg_Action"));
    e.RunFor(1.5);
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

TEST_F(SpinBarFixture, RestoredFreeSpinsChangeTheLookOnlyWithSpinsLeft) {
    for (int left : {0, 3}) {
        SCOPED_TRACE(left);
        bar->Init();
        sd->fsCnt = left;
        sd->fsTotalMoney = 4200;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ImportFS);
        EXPECT_EQ(bar->oldFSTotalMoney, 4200);
        EXPECT_EQ(sd->displayMent, std::to_string(left));
        EXPECT_EQ(BarHas(SB::Es_Moving), left > 0);
        e.RunFor(0.3);
        EXPECT_EQ(Shown(bar->freespinButton), left > 0);
        e.RunFor(0.5);
        EXPECT_FALSE(BarHas(SB::Es_Moving));
        bar->freespinButton->gameObject()->SetActive(false);
        bar->spinButton->gameObject()->SetActive(true);
    }
}

// A pick game restored inside a free-spin run takes the screen, so the bar slides out; a bonus that comes
// back at its wheel keeps the bar as the wheel had it.
TEST_F(SpinBarFixture, ARestoredPickGameSlidesTheBarOutAndARestoredWheelKeepsIt) {
    for (const bool pickGame : {false, true}) {
        SCOPED_TRACE(pickGame ? "a pick game" : "the wheel");
        bar->Init();
        sd->enumStageState |= SS::Es_BonusGame;
        sd->fsCnt = 0;
        sd->bonusSaveState.reset();
        if (pickGame) sd->bonusSaveState.emplace();
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ImportFS);
        EXPECT_TRUE(BarHas(SB::Es_Show));
        e.RunFor(1.2);
        EXPECT_EQ(BarHas(SB::Es_Show), !pickGame);
        e.RunFor(0.5);
        EXPECT_EQ(barAnim->GetCurrentAnimatorStateInfo(0).IsName("hidden"), pickGame);
    }
}

TEST_F(SpinBarFixture, ALevelUpPlaysTheBetPresentationUpToTheTutorialLevel) {
    struct Case {
        const char* name;
        int level;
        EnumWinLevel win;
        bool presentation;
        std::vector<float> bets;
    };
    const Case cases[] = {
        {"at the tutorial level", 3, EnumWinLevel::Normal, true, {600, 1200, 2400, 4800}},
        {"one level higher", 4, EnumWinLevel::Normal, false, {800, 1600, 3200, 6400}},
        {"after a big win", 3, EnumWinLevel::Big, false, {1400, 2800, 5600, 11200}},
    };
    gd().tutorial.levUpActionLev = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uInfo.lev = 7;
        bar->Init();
        e.RunFor(1.1);
        events.clear();
        gd().usr.uInfo.lev = c.level;
        sd->winLevel = c.win;
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_LevelUp);
        EXPECT_EQ(BarHas(SB::Es_BetSelect), c.presentation);
        EXPECT_EQ(bar->levelupCoroutine.IsRunning(), c.presentation);
        EXPECT_FALSE(Heard("EvNg_Action")); // one frame later at the earliest
        e.RunFrames(2);
        EXPECT_EQ(Count("EvNg_Action"), c.presentation ? 0 : 1);
        if (!c.presentation) EXPECT_EQ(gd().bettingTable, c.bets);
        e.RunFor(5);
        EXPECT_EQ(Count("EvNg_Action"), 1);
        EXPECT_EQ(gd().bettingTable, c.bets);
        EXPECT_FALSE(BarHas(SB::Es_BetSelect));
        sd->winLevel = EnumWinLevel::Normal;
    }
}

TEST_F(SpinBarFixture, ALevelUpAfterABigWinUpdatesTheBetsOrPlaysThePresentation) {
    gd().tutorial.levUpActionLev = 3;
    bar->Init();
    gd().usr.uInfo.lev = 4;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_LevelUpUI);
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{800, 1600, 3200, 6400}));
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
    e.RunFrames(2);
    EXPECT_EQ(Count("EvNg_Action"), 1);

    gd().usr.uInfo.lev = 3;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_LevelUpUI);
    EXPECT_TRUE(BarHas(SB::Es_BetSelect));
    // A spin press stops the presentation.
    bar->EvUI_Spin();
    EXPECT_FALSE(bar->levelupCoroutine.IsRunning());
    e.RunFor(5);
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

TEST_F(SpinBarFixture, TheBarSlidesOutAndBackOnlyOnPostedActions) {
    bar->Init();
    e.RunFor(1.1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarDown);
    EXPECT_TRUE(BarHas(SB::Es_Show)); // nothing posted

    bar->EvUI_Auto();
    bar->totalWin->SetText("100");
    sd->SetSpinbarAction(SA::Es_Down);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarDown);
    EXPECT_FALSE(BarHas(SB::Es_Show));
    EXPECT_TRUE(BarHas(SB::Es_Moving));
    EXPECT_FALSE(BarHas(SB::Es_AutoSelect));
    EXPECT_EQ(bar->totalWin->text(), "");
    e.RunFor(0.6);
    EXPECT_FALSE(BarHas(SB::Es_Moving)); // the slide's end event
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 0); // no spin while the bar is out of view

    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarOff);
    EXPECT_FALSE(StageHas(SS::Es_Spinbar));
    EXPECT_FALSE(bar->spinButton->interactable());
    EXPECT_FALSE(bar->betSelectButton->interactable());

    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarUp);
    EXPECT_FALSE(BarHas(SB::Es_Show)); // nothing posted
    sd->SetSpinbarAction(SA::Es_Up);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarUp);
    EXPECT_TRUE(BarHas(SB::Es_Show));
    EXPECT_TRUE(BarHas(SB::Es_Moving));
    e.RunFor(0.6);
    EXPECT_FALSE(BarHas(SB::Es_Moving));
    EXPECT_TRUE(StageHas(SS::Es_Spinbar));
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_TRUE(bar->autoButton->interactable());
    EXPECT_TRUE(bar->payTableButton->interactable());
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);
}

TEST_F(SpinBarFixture, TheButtonsStayOffWhileTheCycleGoesOn) {
    struct Case {
        const char* name;
        EnumStageSceneState stage, next;
        EnumStageHitState hit;
        bool on;
    };
    const Case cases[] = {
        {"idle", SS::Es_Play, SS::Es_Play, HS::Es_None, true},
        {"spinning", SS::Es_Play | SS::Es_Spin, SS::Es_Play, HS::Es_None, false},
        {"free spins next", SS::Es_Play, SS::Es_Play | SS::Es_FS, HS::Es_None, false},
        {"respin next", SS::Es_Play, SS::Es_Play | SS::Es_Respin, HS::Es_None, false},
        {"bonus next", SS::Es_Play | SS::Es_BonusNext, SS::Es_Play, HS::Es_None, false},
        {"scatter feature", SS::Es_Play, SS::Es_Play, HS::Es_ScatterCurrent, false},
    };
    bar->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarOff);
        sd->enumStageState = c.stage;
        sd->nextState = c.next;
        sd->hitState = c.hit;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_SpinbarOn);
        EXPECT_EQ(bar->spinButton->interactable(), c.on);
        EXPECT_EQ(StageHas(SS::Es_Spinbar), c.on);
        EXPECT_EQ(NextHas(SS::Es_Spinbar), c.on);
    }
}

// The bar's own query wants every bit of the state word but the moving one; the hub's asks only Es_Show.
TEST_F(SpinBarFixture, TheBarsActiveQueryWantsEveryBitButMoving) {
    const SB every = static_cast<SB>(-1);
    const SB named = SB::Es_Show | SB::Es_Active | SB::Es_Fs | SB::Es_Boost | SB::Es_BetSelect | SB::Es_AutoSelect;
    struct Case {
        const char* name;
        SB state;
        bool active;
    };
    const Case cases[] = {
        {"every bit", every, true},
        {"every bit but moving", ~SB::Es_Moving, true},
        {"every bit but shown", every & ~SB::Es_Show, false},
        {"every named member", named, false},
        {"shown only", SB::Es_Show, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd->spinbarState = c.state;
        EXPECT_EQ(SpinBar::SpinbarActive(), c.active);
    }
    sd->spinbarState = SB::Es_Show;
    EXPECT_TRUE(sd->SpinbarActive()) << "the hub's own query is a different one";
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
