#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarFixture.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/TutorialSetting.h"
#include "core/text/UtilString.h"
#include "core/util/UtilPrefs.h"
#include "engine/ui/Image.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using SB = EnumSpinbarState;

TEST_F(SpinBarFixture, InitBuildsTheBetTableAndCountsTheBetTextUp) {
    gd().betLevel = 2;
    sd->betLevel = 2;
    bar->Init();
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{1400, 2800, 5600, 11200}));
    EXPECT_EQ(sd->betMoneyList, gd().bettingTable);
    EXPECT_EQ(bar->betValue, gd().bettingTable);
    EXPECT_FLOAT_EQ(gd().betMoney, 5600);
    EXPECT_EQ(gd().currentBetRate, 40);         // 10^1 x 2^2
    EXPECT_FLOAT_EQ(sd->betPerLine, 7.0f * 40); // no paylines: level x bet rate
    const char* texts[] = {"1,400", "2,800", "5,600", "11,200"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(
            bar->betItem[static_cast<std::size_t>(k)]->gameObject()->GetComponentInChildren<engine::Text>(true)->text(),
            texts[k]);
    EXPECT_NE(bar->totalBet->text(), "5,600"); // counting up from 0
    e.RunFor(1.05);
    EXPECT_EQ(bar->totalBet->text(), "5,600");
    EXPECT_FALSE(bar->betMenu->gameObject()->activeSelf());
    EXPECT_FALSE(bar->autoMenu->gameObject()->activeSelf());
    EXPECT_EQ(bar->auto_auto.get(), bar->autoButton->GetComponent<engine::Image>());
}

TEST_F(SpinBarFixture, BetPerLineDividesByThePaylines) {
    sd->jsonRule_Line.lineNS.resize(10);
    bar->Init();
    EXPECT_FLOAT_EQ(sd->betPerLine, 140);
}

TEST_F(SpinBarFixture, WithoutAStageTheBetsStartAtAHundred) {
    gd().selectedStage.reset();
    bar->Init();
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{100, 200, 400, 800}));
}

TEST_F(SpinBarFixture, ChoosingABetSettlesItAfterTheOpenBatch) {
    struct Case {
        const char* name;
        int index;
        int batchSpins;
        bool spinning;
        std::vector<int> acts;
        bool waitServer;
        bool changed;
    };
    const Case cases[] = {
        {"the bet in force", 0, 3, false, {}, false, false},
        {"spins in the batch", 2, 3, false, {11000}, true, true},
        {"during a spin", 2, 0, true, {}, true, true},
        {"idle with an empty batch", 3, 0, false, {11800}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->Init();
        acts.clear();
        events.clear();
        gd().waitServer = false;
        bar->betChanged = false;
        sd->betLevel = 0;
        gd().betMoney = 1400;
        sd->spinData.spinCnt = c.batchSpins;
        sd->enumStageState = c.spinning ? SS::Es_Play | SS::Es_Spin : SS::Es_Play;
        bar->EvUI_Bet();
        ASSERT_TRUE(BarHas(SB::Es_BetSelect));
        bar->BetSelect(c.index);
        EXPECT_EQ(acts, c.acts);
        EXPECT_EQ(gd().waitServer, c.waitServer);
        EXPECT_EQ(bar->betChanged, c.changed);
        EXPECT_EQ(Heard("Ev_BetChange"), c.changed);
        EXPECT_EQ(sd->betLevel, c.index);
        EXPECT_FLOAT_EQ(sd->betMoney, bar->betValue[static_cast<std::size_t>(c.index)]);
        EXPECT_FALSE(BarHas(SB::Es_BetSelect));
        if (c.changed) {
            ASSERT_TRUE(gd().usr.uLoc.lastBClass);
            EXPECT_EQ(gd().usr.uLoc.lastBClass->at(1), c.index); // remembered for room class 1
            e.RunFor(1.05);
            EXPECT_EQ(bar->totalBet->text(), Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(
                                                 bar->betValue[static_cast<std::size_t>(c.index)])));
        }
        e.RunFor(3); // blinks and the menu's close run out
    }
}

TEST_F(SpinBarFixture, ABetChangeIsReportedWithTheNextSpin) {
    std::vector<std::string> sent;
    SpinBar::reports().sendAnalytics = [&](const std::string& name, const std::string& category,
                                           const std::string& parameter) {
        sent.push_back(name + "/" + category + "/" + parameter);
    };
    bar->Init();
    bar->BetSelect(1);
    gd().currentBetRate = 20; // as the settled bet change sets it
    EXPECT_TRUE(sent.empty());
    bar->EvUI_Spin();
    EXPECT_EQ(sent, (std::vector<std::string>{"bet change/BetChange/20"}));
    EXPECT_FALSE(bar->betChanged);
}

TEST_F(SpinBarFixture, TheBetButtonOpensTheMenuAndASecondPressClosesIt) {
    bar->Init();
    bar->EvUI_Bet();
    EXPECT_TRUE(BarHas(SB::Es_BetSelect));
    EXPECT_TRUE(bar->betMenu->gameObject()->activeSelf());
    bar->EvUI_Bet();
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
    e.RunFor(0.5);
    EXPECT_FALSE(bar->betMenu->gameObject()->activeSelf()); // closed after its closing state
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));

    sd->enumStageState |= SS::Es_FS; // no bet menu during free spins
    bar->EvUI_Bet();
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
}

TEST_F(SpinBarFixture, TheMenuItemsReachTheBarByTheirBoundIndex) {
    bar->Init();
    EXPECT_TRUE(bar->InvokeMethod("BetSelect", nlohmann::json(2)));
    EXPECT_EQ(sd->betLevel, 2);
    EXPECT_EQ(acts, (std::vector<int>{11800}));
    EXPECT_TRUE(bar->InvokeMethod("AutoSelect", nlohmann::json(0)));
    EXPECT_EQ(sd->autoCnt, 5);
}

TEST_F(SpinBarFixture, ABadBetItemIsReportedAndChangesNothing) {
    bar->Init();
    bar->BetSelect(7);
    EXPECT_TRUE(acts.empty());
    EXPECT_EQ(sd->betLevel, 0);
    EXPECT_TRUE(log_.Contains("bet item 7"));
}

TEST_F(SpinBarFixture, TheBetHintShowsOnFirstEntriesAndOnEveryFewNewDays) {
    struct Case {
        const char* name;
        int actCount;
        int selectMax;
        int noSelectDay;
        std::int64_t lastShowDay;
        int noShowDays;
        bool tutorial;
        bool fs;
        bool shown;
        int actCountAfter;
        int noShowDaysAfter;
        std::int64_t lastShowDayAfter;
    };
    const Case cases[] = {
        {"first entry", 0, 3, 3, 20261227, 0, false, false, true, 1, 0, 20261227},
        {"last of the first entries", 2, 3, 3, 20261227, 0, false, false, true, 3, 0, 20261227},
        {"already counted today", 3, 3, 3, 20261227, 1, false, false, false, 3, 1, 20261227},
        {"a new day, not yet due", 3, 3, 3, 20261226, 1, false, false, false, 3, 2, 20261227},
        {"a new day that is due", 3, 3, 3, 20261226, 2, false, false, true, 1, 0, 20261227},
        {"tutorial", 0, 3, 3, 20261226, 0, true, false, false, 0, 0, 20261226},
        {"free spins", 0, 3, 3, 20261226, 0, false, true, false, 0, 0, 20261226},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lib::UtilPrefs::RemoveKey("100_betselectAct");
        sd->betselectActCount = c.actCount;
        gd().tutorial.viewSelectMax = c.selectMax;
        gd().tutorial.viewNoSelectDay = c.noSelectDay;
        gd().isTutorial = c.tutorial;
        auto& loc = *gd().userStageData[100].sLoc;
        loc.lastBetShowDay = c.lastShowDay;
        loc.betNoShowDay = c.noShowDays;
        sd->enumStageState = c.fs ? SS::Es_Play | SS::Es_FS : SS::Es_Play;
        events.clear();
        bar->Init();
        EXPECT_EQ(BarHas(SB::Es_BetSelect), c.shown);
        EXPECT_EQ(sd->betselectActCount, c.actCountAfter);
        EXPECT_EQ(loc.betNoShowDay, c.noShowDaysAfter);
        EXPECT_EQ(loc.lastBetShowDay, c.lastShowDayAfter);
        EXPECT_EQ(Lib::UtilPrefs::HasKey("100_betselectAct"), c.shown);
        if (c.shown) EXPECT_EQ(Lib::UtilPrefs::GetInt("100_betselectAct"), c.actCountAfter);
        e.RunFor(8); // the hint runs its course
        EXPECT_FALSE(BarHas(SB::Es_BetSelect));
        EXPECT_EQ(Count("EvNg_Action"), c.shown ? 1 : 0);
        sd->enumStageState = SS::Es_Play;
    }
}

TEST_F(SpinBarFixture, TheBetHintHoldsTheMenuOpenForItsWaitAndThenLetsTheEngineGoOn) {
    gd().tutorial.viewSelectMax = 1;
    gd().tutorial.viewWaitTi = 3;
    bar->Init();
    e.RunFor(0.3);
    EXPECT_TRUE(bar->betMenu->gameObject()->activeSelf());
    // Menu 0.25 s, count-up 1 s, two blinks of 1 s each: the wait of 3 s follows.
    e.RunFor(5);
    EXPECT_TRUE(BarHas(SB::Es_BetSelect));
    EXPECT_FALSE(Heard("EvNg_Action"));
    e.RunFor(1.5);
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

TEST_F(SpinBarFixture, TheBetPresentationWaitsWhileAPopupIsOpen) {
    bar->Init();
    gd().topState = Lib::EnumTopState::Es_Popup;
    bar->levelupCoroutine = bar->StartCoroutine(bar->LevelUpAct(0));
    e.RunFor(10);
    EXPECT_FALSE(BarHas(SB::Es_BetSelect)); // not begun
    EXPECT_FALSE(Heard("EvNg_Action"));
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.6);
    EXPECT_TRUE(BarHas(SB::Es_BetSelect));
    e.RunFor(4);
    EXPECT_FALSE(BarHas(SB::Es_BetSelect));
    EXPECT_EQ(Count("EvNg_Action"), 1);
    EXPECT_FALSE(bar->levelupCoroutine.IsRunning());
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
