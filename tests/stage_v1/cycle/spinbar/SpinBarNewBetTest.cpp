#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarNewFixture.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/TutorialSetting.h"
#include "core/util/UtilPrefs.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"

namespace Tarvo::StageScene::SpinBar::testing {
namespace {

using SB = EnumSpinbarState;
namespace sb = StageKernel::spinbar;

std::vector<std::string> ItemTexts(const SpinBarNew& bar) {
    std::vector<std::string> out;
    for (const auto& item : bar.betItem) out.push_back(sb::ItemText(item.get())->text());
    return out;
}

// Level 7, 20 lines, room class 1; a level-up to 8 above the level of the bet presentation shows the new
// values at once.
TEST_F(SpinBarNewFixture, TheBetTableFollowsTheLevelLinesAndRoomClass) {
    gd().tutorial.levUpActionLev = 3;
    bar->Init();
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{1400, 2800, 5600, 11200}));
    EXPECT_EQ(ItemTexts(*bar), (std::vector<std::string>{"1,400", "2,800", "5,600", "11,200"}));
    EXPECT_EQ(gd().currentBetRate, 10); // 10^1 x 2^0
    gd().usr.uInfo.lev = 8;
    bar->LevelUp();
    EXPECT_EQ(sd->betMoneyList, (std::vector<float>{1600, 3200, 6400, 12800}));
    EXPECT_EQ(ItemTexts(*bar), (std::vector<std::string>{"1,600", "3,200", "6,400", "12,800"}));
    EXPECT_EQ(Count("EvNg_Action"), 0); // triggered: the engine hears it next frame
    e.RunFrames(1);
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

TEST_F(SpinBarNewFixture, ThePlayerAtThePresentationLevelSeesTheBetsCountUp) {
    gd().tutorial.levUpActionLev = 8;
    bar->Init();
    gd().usr.uInfo.lev = 8;
    bar->LevelUp();
    EXPECT_TRUE(bar->levelupCoroutine.IsRunning());
    e.RunFor(10);
    EXPECT_FALSE(bar->levelupCoroutine.IsRunning());
    EXPECT_EQ(ItemTexts(*bar), (std::vector<std::string>{"1,600", "3,200", "6,400", "12,800"}));
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

TEST_F(SpinBarNewFixture, ChoosingTheBetInForceSendsNothing) {
    bar->Init();
    sd->spinData.spinCnt = 3;
    bar->BetSelect(0);
    EXPECT_TRUE(acts.empty());
    EXPECT_FALSE(bar->betChanged);
    EXPECT_FALSE(gd().waitServer);
}

// A new bet with unsettled spins settles them first (11000); the bet change follows from its reply.
TEST_F(SpinBarNewFixture, ANewBetSettlesTheOpenBatchFirst) {
    struct Row {
        int spinCnt;
        bool spinning;
        std::vector<int> acts;
        bool waits;
    };
    for (const Row& row : {Row{3, false, {11000}, true}, Row{0, true, {}, true}, Row{0, false, {11800}, false}}) {
        acts.clear();
        gd().waitServer = false;
        sd->betLevel = 0;
        bar->Init();
        sd->spinData.spinCnt = row.spinCnt;
        if (row.spinning) sd->stageSceneState |= SS::Es_Spin;
        else sd->stageSceneState &= ~SS::Es_Spin;
        bar->BetSelect(2);
        EXPECT_EQ(acts, row.acts) << row.spinCnt;
        EXPECT_EQ(gd().waitServer, row.waits) << row.spinCnt;
        EXPECT_EQ(sd->betLevel, 2);
        EXPECT_TRUE(bar->betChanged);
        ASSERT_TRUE(gd().usr.uLoc.lastBClass.has_value());
        EXPECT_EQ((*gd().usr.uLoc.lastBClass)[1], 2);
    }
}

TEST_F(SpinBarNewFixture, TheBetAndAutoButtonsToggleTheirMenusAndEndAutoPlay) {
    bar->Init();
    bar->EvUI_Bet();
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_BetSelect));
    bar->EvUI_Bet();
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_BetSelect));

    bar->AutoSelect(1);
    bar->EvUI_Bet(); // during auto play: ends it and opens the menu
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_BetSelect));
    EXPECT_EQ(Count("Ev_AutoStop"), 1);

    bar->EvUI_Auto(); // opens the auto menu, closing the bet menu
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_AutoSelect));
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_BetSelect));
    bar->EvUI_Auto();
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_AutoSelect));

    bar->AutoSelect(0);
    bar->EvUI_Auto(); // during auto play: ends it, opens nothing
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_AutoSelect));
    EXPECT_EQ(Count("Ev_AutoStop"), 2);
    e.RunFor(1.5);
    EXPECT_EQ(spins, 0);
}

// viewSelectMax 3, viewNoSelectDay 2: three entries show it; then the second new day without it shows it and
// the count restarts at 1, so the next two entries show it too.
TEST_F(SpinBarNewFixture, TheBetHintFollowsItsSchedule) {
    int count = 0, noShow = 0;
    std::int64_t hubDay = 0, recDay = 0;
    const auto take = [&](std::int64_t today) { return sb::TakeBetHint({count, hubDay, recDay, noShow}, today, 3, 2); };
    std::vector<bool> shown;
    for (std::int64_t day : {20270101, 20270101, 20270101, 20270101, 20270102, 20270102, 20270103, 20270103})
        shown.push_back(take(day));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true, true, true, false}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(recDay, 20270103);
    EXPECT_EQ(hubDay, 20270103);
    EXPECT_EQ(noShow, 1);

    // The bar's set-up stores the count and holds the hint back for a first play.
    gd().tutorial.viewSelectMax = 1;
    gd().isFirst = true;
    bar->Init();
    EXPECT_EQ(sd->betselectActCount, 0);
    gd().isFirst = false;
    bar->Init();
    EXPECT_EQ(sd->betselectActCount, 1);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("400_betselectAct"), 1);
    e.RunFrames(1);
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_BetSelect)); // the presentation opened the menu
}

// Owning 2 boosted spins with 3 used per spin: the panel shows 0 after the spin and closes at its end.
TEST_F(SpinBarNewFixture, BoostedSpinsAreUsedAndThePanelClosesWhenNoneAreLeft) {
    AddBoostPanel();
    gd().usr.uExt.boCnt = 2;
    gd().boost.useBoCnt = {{1, 1, 1, 1}, {3, 3, 3, 3}};
    sd->boMultiTbl = {{1.5f}, {2.5f, 2.5f, 2.5f, 2.5f}};
    bar->Init();
    EXPECT_TRUE(bar->boostOn);
    EXPECT_EQ(bar->boMultiText->text(), "x2.5");
    EXPECT_EQ(Count("EvPop_BoostNoti"), 1);
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Boost);
    bar->EvUI_Spin();
    EXPECT_EQ(acts, std::vector<int>{11600});
    EXPECT_EQ(bar->boostCount->text(), "0");
    gd().usr.uExt.boCnt = 0; // the server's reply
    EndSpin();
    EXPECT_FALSE(bar->boostOn);
    // The state word keeps that the panel was shown.
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Boost));
}

TEST_F(SpinBarNewFixture, ABoostOwnedAtSetUpIsAnnouncedOutsideABonusGameOnly) {
    AddBoostPanel();
    gd().usr.uExt.boCnt = 1;
    sd->stageSceneState |= SS::Es_BonusGame;
    bar->Init();
    EXPECT_TRUE(bar->boostOn);
    EXPECT_EQ(Count("EvPop_BoostNoti"), 0);
    EXPECT_EQ(Count("EvTop_BoostChange"), 1);
    sd->stageSceneState &= ~SS::Es_BonusGame;
    bar->Init();
    EXPECT_EQ(Count("EvPop_BoostNoti"), 1);
}

TEST_F(SpinBarNewFixture, BoostPointsFallingBelowTheThresholdResetTheRunsStatistics) {
    struct Row {
        int boPoint;
        bool reset;
    };
    gd().boostPoint = {-300, -200, -100};
    gd().currentBoostRate = 50;
    bar->Init();
    // Lookup 0 reads -100: 30 -> -20 stays above it, 30 -> -120 falls below; points already spent never count.
    for (const Row& row : {Row{30, false}, Row{0, false}}) {
        gd().usr.uInfo.boPoint = row.boPoint;
        sd->totalNSSpin = 9;
        sd->lookupIdx = 0;
        bar->DecreaseBoost();
        EXPECT_EQ(sd->totalNSSpin == 0, row.reset) << row.boPoint;
    }
    gd().currentBoostRate = 150;
    for (const Row& row : {Row{30, true}, Row{0, false}}) {
        gd().usr.uInfo.boPoint = row.boPoint;
        sd->totalNSSpin = 9;
        bar->DecreaseBoost();
        EXPECT_EQ(sd->totalNSSpin == 0, row.reset) << row.boPoint;
        EXPECT_EQ(gd().usr.uInfo.boPoint, row.boPoint - 150);
    }
}

// The threshold is the boost table read from its top end by the lookup position, held inside the table.
TEST(SpinBarBoostThreshold, TheLookupPositionIsHeldInsideTheTable) {
    const std::vector<int> table{-300, -200, -100};
    struct Row {
        int lookup;
        int threshold;
    };
    for (const Row& row : {Row{0, -100}, Row{1, -200}, Row{2, -300}, Row{3, -300}, Row{7, -300}, Row{-1, -100}})
        EXPECT_EQ(sb::BoostThreshold(table, 3, row.lookup), row.threshold) << row.lookup;
    EXPECT_EQ(sb::BoostThreshold({}, 0, 0), 0);
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar::testing
