#include <vector>

#include "StageHubFixture.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"

namespace Tarvo::StageScene_v2 {
namespace {

class LevelBags : public testing::StageHubFixture {
protected:
    LevelBags() {
        sd->levFirst = std::vector<int>{1, 2};
        sd->levUp = std::vector<int>{3, 5};
        sd->levDown = std::vector<int>{0, 4};
        sd->selFirstOrg = {1, 1};
        sd->selUpOrg = {3, 1};
        sd->selDownOrg = {1, 1};
        sd->sameLevFirst = sd->sameLevUp = sd->sameLevDown = {9, 9};
        sd->noLevSelStop = {1, 1, 1};
        sd->bagSize = 1;
        sd->downSpCnt = 50;
        gd().boost.newBoMulti = 1;
        gd().usr.uLoc.boItem = -1;
        gd().usr.uLoc.nextBoPoint = 0;
        gd().usr.uInfo.boPoint = 0;
        gd().usr.uLoc.boPointFirst = 0;
    }
    Lib::StageInfo& s() { return sd->ClassInfo(); }
};

TEST_F(LevelBags, ModeOneDrawsAtItsThresholdAndSetsTheNext) {
    gd().usr.uInfo.boPoint = 1000;
    sd->SetBoUnit();
    EXPECT_EQ(sd->firstUpDown, 1);
    // Bag [3, 1] sums to 4: a step of 250 below 1000.
    EXPECT_EQ(sd->nextBoPoint, 750);
    EXPECT_EQ(gd().usr.uLoc.nextBoPoint, 750);
    EXPECT_TRUE(sd->boostIdx == 3 || sd->boostIdx == 5);
    EXPECT_EQ(gd().usr.uLoc.selLevUp, sd->boostIdx);
    EXPECT_EQ(gd().usr.uLoc.useBagUp, 1);
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 1);
    EXPECT_EQ(s().tUseBagUp, 1);
    EXPECT_NE(s().boStamp, 0);
    EXPECT_EQ(s().boStamp, gd().usr.uLoc.boStamp);
    ASSERT_TRUE(s().selCntUp.has_value());
    EXPECT_EQ(Lib::UtilNumber::GetSum(*s().selCntUp), 3); // one draw taken

    const int level = sd->boostIdx;
    gd().usr.uInfo.boPoint = 751; // above the threshold: nothing happens
    sd->SetBoostLevNew();
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 1);
    gd().usr.uInfo.boPoint = 750;
    sd->SetBoostLevNew();
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 2);
    EXPECT_TRUE(sd->boostIdx == 3 || sd->boostIdx == 5);
    (void)level;
}

TEST_F(LevelBags, ModeTwoCountsSpinsFromTheSpinsPlayed) {
    gd().usr.uLoc.downBoCnt = 120;
    sd->SetBoUnit();
    EXPECT_EQ(sd->firstUpDown, 2);
    // Set up at 50 x (120 / 50) - 50 = 50, reached at once, then one spin step further.
    EXPECT_EQ(gd().usr.uLoc.tUseBagDown, 1);
    EXPECT_EQ(sd->nextBoPoint, 100);
    EXPECT_EQ(gd().usr.uLoc.selLevDown, sd->boostIdx);
}

TEST_F(LevelBags, LevelStaysForTheBagSizeThenIsDrawnAgain) {
    sd->bagSize = 2;
    sd->firstUpDown = 1;
    sd->selUpRef = {1, 2};
    gd().usr.uInfo.boPoint = 500;
    sd->nextBoPoint = 500;
    sd->boostIdx = 5;
    s().selCntUp = std::vector<int>{1, 2};
    s().useBagUp = 1;
    gd().usr.uLoc.useBagUp = 1;

    sd->SetBoostLevNew();
    EXPECT_EQ(sd->boostIdx, 5);
    EXPECT_EQ(*s().selCntUp, (std::vector<int>{1, 1}));
    EXPECT_EQ(s().useBagUp, 2);
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 1);

    gd().usr.uInfo.boPoint = sd->nextBoPoint;
    sd->SetBoostLevNew(); // the uses reached the bag size: a fresh draw
    EXPECT_EQ(s().useBagUp, 1);
    EXPECT_EQ(Lib::UtilNumber::GetSum(*s().selCntUp), 1);
}

TEST_F(LevelBags, RepeatOfTheSameLevelIsPutBackUntilTheRedrawLimit) {
    sd->firstUpDown = 1;
    sd->selUpRef = {0, 5};
    sd->sameLevUp = {0, 0};
    sd->noLevSelStop = {3, 3, 3};
    sd->bagSize = 0;
    gd().usr.uInfo.boPoint = 500;
    sd->nextBoPoint = 500;
    sd->boostIdx = 5;
    s().selCntUp = std::vector<int>{0, 5};

    sd->SetBoostLevNew();
    EXPECT_EQ(sd->boostIdx, 5);
    // Two repeats went back into the bag; the third was accepted.
    EXPECT_EQ(*s().selCntUp, (std::vector<int>{0, 4}));
}

TEST_F(LevelBags, RoomClassCatchesUpWithDrawsMadeElsewhere) {
    sd->firstUpDown = 1;
    sd->selUpRef = {3, 1};
    gd().usr.uInfo.boPoint = 500;
    sd->nextBoPoint = 500;
    sd->boostIdx = 3;
    gd().usr.uLoc.tUseBagUp = 3;
    s().tUseBagUp = 1;
    s().selCntUp = std::vector<int>{3, 1};
    sd->bagSize = 0;

    sd->SetBoostLevNew();
    // Two catch-up draws and this one.
    EXPECT_EQ(s().tUseBagUp, 4);
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 4);
    EXPECT_EQ(Lib::UtilNumber::GetSum(*s().selCntUp), 1);
}

TEST_F(LevelBags, ModeChangeStartsTheNewModesBagAfresh) {
    sd->firstUpDown = 0; // first-purchase points are used up; boost points remain
    sd->selUpRef = {3, 1};
    gd().usr.uInfo.boPoint = 400;
    gd().usr.uLoc.boPointFirst = 0;
    sd->nextBoPoint = 0;
    gd().usr.uLoc.tUseBagUp = 7;
    s().useBagUp = 5;
    s().selCntUp = std::vector<int>{0, 1};
    sd->SetBoostLevNew();
    EXPECT_EQ(sd->firstUpDown, 1);
    EXPECT_EQ(gd().usr.uLoc.tUseBagUp, 1);
    EXPECT_EQ(s().useBagUp, 1);
    EXPECT_EQ(Lib::UtilNumber::GetSum(*s().selCntUp), 3);
}

TEST_F(LevelBags, ModeTuningTakesTheModesLimitsAndBands) {
    sd->sdataVer = 1;
    sd->htbmtable = {0, 700, 900};
    sd->gen_canceltable = {0, 1, 0};
    sd->tbmhtmRate_base = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    sd->tbmhtmRate_cancel = {{0.7f, 0.8f}, {0.9f, 1.0f}, {1.1f, 1.2f}};
    sd->hitperFUD = {{40}, {30}, {20}};
    gd().usr.uInfo.boPoint = 1000;
    sd->SetBoUnit();
    EXPECT_EQ(sd->htbm, 700);
    EXPECT_TRUE(sd->gen_cancel);
    EXPECT_FLOAT_EQ(sd->tbmRate, 0.9f);
    EXPECT_FLOAT_EQ(sd->hbmRate, 1.0f);
    EXPECT_EQ(sd->hitPer, (std::vector<float>{30}));
}

TEST_F(LevelBags, BigWinStepIsDrawnOnceAndSetsTheBank) {
    sd->forceUmbRef = {0, 1, 0};
    sd->lineCount = 20;
    gd().currentBetRate = 10;
    gd().bigWin.rate = {5, 10, 15, 20, 25};
    gd().usr.uInfo.boPoint = 1000;
    sd->SetBoUnit();
    EXPECT_EQ(sd->userStage->comm.sInfo.umb, 1);
    EXPECT_EQ(sd->bmuCoin, 20 * 10 * 20); // the fourth entry
}

TEST_F(LevelBags, SameStampTakesThePlayersLevelWithoutNewBags) {
    gd().usr.uInfo.boPoint = 1000;
    gd().usr.uLoc.boStamp = 1231045;
    s().boStamp = 1231045;
    s().selCntUp = std::vector<int>{1, 0};
    gd().usr.uLoc.selLevUp = 5;
    gd().usr.uLoc.nextBoPoint = 600;
    sd->SetBoUnit();
    EXPECT_EQ(sd->boostIdx, 5);
    EXPECT_EQ(sd->nextBoPoint, 600);
    EXPECT_EQ(*s().selCntUp, (std::vector<int>{1, 0}));
}

TEST_F(LevelBags, ZeroBagSumUsesTheDefaultStepWithAReport) {
    sd->selUpOrg = {0, 0};
    gd().usr.uInfo.boPoint = 1000;
    sd->SetBoUnit();
    EXPECT_TRUE(Reported("divide by zero, "));
    EXPECT_EQ(sd->nextBoPoint, 1000 - 700);
}

} // namespace
} // namespace Tarvo::StageScene_v2
