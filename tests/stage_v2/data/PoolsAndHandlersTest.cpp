#include <vector>

#include "StageHubFixture.h"
#include "core/json/JsonText.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/JPSetting.h"
#include "core/store/GlobalData.h"

namespace Tarvo::StageScene_v2 {
namespace {

class Pools : public testing::StageHubFixture {
protected:
    Pools() {
        sd->lineCount = 1;
        gd().currentBetRate = 1;
        sd->genLookUp = {0};
        sd->tbmLookup = {1.0f};
        s().tbm = 0;
        s().tbm2 = 0;
    }
    Lib::StageInfo& s() { return sd->ClassInfo(); }
};

TEST_F(Pools, SharesRoundHalfToEven) {
    struct Case {
        float stackRate;
        std::int64_t added;
    };
    // 2.5 -> 2, 3.5 -> 4, 4.5 -> 4, 1.5 -> 2, 2.6 -> 3
    for (const Case& c : std::vector<Case>{{0.25f, 2}, {0.35f, 4}, {0.45f, 4}, {0.15f, 2}, {0.26f, 3}}) {
        s().tbm = 100;
        sd->stackRate = c.stackRate;
        sd->SaveMoney();
        EXPECT_EQ(s().tbm, 100 + c.added) << c.stackRate;
    }
}

TEST_F(Pools, ShareGrowsWithLinesBetUnitAndLevelFactor) {
    sd->stackRate = 0.5f;
    sd->lineCount = 20;
    gd().currentBetRate = 40;
    sd->tbmLookup = {0.0f, 0.25f};
    sd->genLookUp = {1};
    gd().jpSetting.stackRate = 0.125f;
    sd->SaveMoney();
    EXPECT_EQ(s().tbm, 1000);   // 0.5 x 10 x 20 x 40 x 0.25
    EXPECT_EQ(s().jptbm, 1000); // 0.125 x 10 x 20 x 40
    EXPECT_EQ(s().tbm2, 0);
}

TEST_F(Pools, SecondPoolTakesItsPartOnlyStrictlyBetweenZeroAndOne) {
    sd->levFirst = std::vector<int>{0};
    sd->boostIdx = 0;
    sd->stackRate = 0.8f; // a share of 8
    struct Case {
        float per;
        std::int64_t tbm, tbm2;
    };
    for (const Case& c : std::vector<Case>{{0.25f, 2, 6}, {0.0f, 8, 0}, {1.0f, 8, 0}}) {
        s().tbm = s().tbm2 = 0;
        sd->tbmPer = c.per;
        sd->SaveMoney();
        EXPECT_EQ(s().tbm, c.tbm) << c.per;
        EXPECT_EQ(s().tbm2, c.tbm2) << c.per;
    }
}

TEST_F(Pools, NothingIsBankedDuringABoost) {
    sd->stackRate = 1;
    gd().jpSetting.stackRate = 1;
    s().tbm = 5, s().tbm2 = 6, s().jptbm = 7;
    gd().usr.uExt.boCnt = 1;
    sd->SaveMoney();
    EXPECT_EQ(s().tbm, 5);
    EXPECT_EQ(s().tbm2, 6);
    EXPECT_EQ(s().jptbm, 7);
}

TEST_F(Pools, UnsetPoolStartsFromNothing) {
    s().tbm = Lib::StageInfo::kUnsetPool;
    sd->stackRate = 0.3f;
    sd->SaveMoney();
    EXPECT_EQ(s().tbm, 3);
}

TEST_F(Pools, TakingWaitsForTheFirstCycleAndTruncates) {
    s().tbm = 1000;
    gd().usr.uInfo.lev = 3;
    sd->nStep = 0;
    sd->TakeMoney(7);
    EXPECT_EQ(s().tbm, 1000);
    sd->nStep = -1;
    sd->TakeMoney(7); // 7 / 3 x 10 = 23.3
    EXPECT_EQ(s().tbm, 977);
}

TEST_F(Pools, SavedMoneyIsThePoolInCoins) {
    s().tbm = 25;
    gd().usr.uInfo.lev = 3;
    EXPECT_EQ(sd->SavedMoney(), 7);
    s().tbm = -25;
    EXPECT_EQ(sd->SavedMoney(), -7); // toward zero
}

TEST_F(Pools, AverageBetFromSpinsPerBetLevel) {
    sd->lineCount = 20;
    sd->stageClassLevel = 1;
    sd->betLevel = 2;
    EXPECT_FLOAT_EQ(sd->AvgTotalBet(), 800); // no spins yet: the current bet
    sd->spinCounts = {5, 0, 0, 0};
    EXPECT_FLOAT_EQ(sd->AvgTotalBet(), 200); // whatever the bet level is
    sd->spinCounts = {1, 0, 0, 1};
    EXPECT_FLOAT_EQ(sd->AvgTotalBet(), (10 + 80) / 2.0f * 20);
}

TEST_F(Pools, MinimumRewardByBonusLevelClampedToTheTable) {
    sd->lineCount = 10;
    gd().usr.uInfo.lev = 2;
    sd->_minReward = {1.0f, 2.0f, 3.0f};
    sd->bonusGameLevel = 1;
    EXPECT_FLOAT_EQ(sd->MinReward(), 2.0f * 10 * 2);
    sd->bonusGameLevel = 7;
    EXPECT_FLOAT_EQ(sd->MinReward(), 3.0f * 10 * 2);
    sd->gameId = 300;
    sd->bonusGameLevel = 0;
    (void)sd->ClassInfo(); // makes the room-class part
    sd->userStage->rClass[0]->sExt.emplace().step = 2;
    EXPECT_FLOAT_EQ(sd->MinReward(), 3.0f * 10 * 2);
}

class Handlers : public testing::StageHubFixture {};

TEST_F(Handlers, LevelUpWithoutABigWinStepLeavesTheBankAlone) {
    gd().bigWin.rate = {5, 10, 15, 20, 25};
    sd->betMoney = 100;
    sd->bmuCoin = 42;
    sd->userStage->comm.sInfo.umb = -1; // stages without level bags never draw it
    sd->EvSd_SetLevelUp();
    EXPECT_EQ(sd->bmuCoin, 42);
    sd->userStage->comm.sInfo.umb = 5; // past the table
    sd->EvSd_SetLevelUp();
    EXPECT_EQ(sd->bmuCoin, 42);
    sd->userStage->comm.sInfo.umb = 1;
    sd->EvSd_SetLevelUp();
    EXPECT_EQ(sd->bmuCoin, 2000);
}

TEST_F(Handlers, LevelUpRechoosesTheBaseHitBand) {
    sd->currentBaseHit = BaseHitConf{1, 2, 0};
    sd->baseHitExLev = {0, 10, 20};
    sd->baseHitEx = {{{4, 0}}, {{6, 0}, {7, 0}}, {{9, 0}}};
    sd->currentBaseHitIndex = 5;
    gd().usr.uInfo.lev = 15;
    sd->EvSd_SetLevelUp();
    EXPECT_EQ(sd->currentBaseHitEx.size(), 2u);
    EXPECT_EQ(sd->currentBaseHitIndex, 1); // clamped to the band
    EXPECT_EQ(sd->baseHitCount, 7);
    gd().usr.uInfo.lev = 20;
    sd->EvSd_SetLevelUp();
    EXPECT_EQ(sd->baseHitCount, 9);
}

TEST_F(Handlers, ExperienceFillRateFromTheReelSpeed) {
    sd->jsonRule_Engine.rule.ns.reel.slotCnt = {10, 20, 30};
    sd->jsonRule_Engine.rule.ns.reel.normalSpeed = 20;
    sd->EvSd_SetExpChangeTime();
    EXPECT_FLOAT_EQ(gd().topExpChangeRate, 1.0f);
    sd->jsonRule_Engine.rule.ns.reel.normalSpeed = 0;
    sd->EvSd_SetExpChangeTime();
    EXPECT_FLOAT_EQ(gd().topExpChangeRate, 0.25f);
    EXPECT_TRUE(Reported("divide by zero, "));
}

TEST_F(Handlers, LastSettlementPaysOutStopsTheNoticeAndSettles) {
    Hear(Lib::EnumEvent::EvNet_PeriodStop, "stop");
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send,
                                [this] { events.push_back("send " + std::to_string(gd().actID)); });
    bool analytics = false;
    sd->reports.sendBoostStageAnalytics = [&] { analytics = true; };
    gd().usr.uInfo.coin = 1000;
    sd->nonGetMoney = 12.7f;
    sd->EvSd_SendLast();
    EXPECT_EQ(gd().usr.uInfo.coin, 1012);
    EXPECT_EQ(events, (std::vector<std::string>{"stop", "send 11000"}));
    EXPECT_TRUE(analytics);
}

TEST_F(Handlers, RedistributionFillsTheSaveMoneyTableFromTheRight) {
    auto& saveMoney = sd->jsonRule_Engine.initOption.jackpotOption.saveMoney;
    saveMoney = {1, 2, 3, 4};
    gd().netReceived = "[10.5, 20]";
    sd->EvNetSd_1040();
    EXPECT_EQ(saveMoney, (std::vector<float>{1, 2, 10.5f, 20}));
    EXPECT_EQ(gd().netReceived, "");
    gd().netReceived = Lib::JsonText::Parse("[7, 8, 9, 10, 11]");
    sd->EvNetSd_1040();
    EXPECT_EQ(saveMoney, (std::vector<float>{8, 9, 10, 11}));
    gd().netReceived = "[]";
    sd->EvNetSd_1040();
    EXPECT_EQ(saveMoney, (std::vector<float>{8, 9, 10, 11}));
}

class HitRate : public testing::StageHubFixture {
protected:
    HitRate() {
        sd->hitPer = {50, 25, 12.5f};
        sd->maxRegenCnt = {0, 2, 5};
    }
    bool Check(int hits, int spins, int tries) {
        sd->nsHitCnt = hits;
        sd->nsSpinCnt = spins;
        sd->regenTryCnt = tries;
        int unused = 0;
        return sd->CheckHitPer(unused);
    }
};

TEST_F(HitRate, BandsAtTheirEdges) {
    struct Case {
        int hits, spins, tries;
        bool accept;
    };
    const std::vector<Case> cases = {
        {3, 5, 0, true},                                        // 60 % above the target: accepted at once
        {1, 2, 0, false},                                       // exactly the target: band 1, two redraws
        {1, 2, 1, false},  {1, 2, 2, true},  {3, 10, 1, false}, // 30 %: band 1
        {3, 10, 2, true},  {1, 4, 2, false},                    // exactly 25 %: band 2, five redraws
        {1, 4, 4, false},  {1, 4, 5, true},  {1, 8, 4, false},  // exactly the last band
        {1, 8, 5, true},   {1, 10, 5, true},                    // below the last band: the last band
        {1, 10, 4, false}, {0, 0, 4, false},                    // no spins yet: rate 0 uses the last band
        {0, 0, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.hits, c.spins, c.tries), c.accept) << c.hits << "/" << c.spins << " tries " << c.tries;
}

TEST_F(HitRate, ZeroLimitAcceptsTheFirstDraw) {
    sd->maxRegenCnt = {0, 0, 0};
    EXPECT_TRUE(Check(1, 4, 0));
}

TEST_F(HitRate, EachModeReadsItsOwnCounters) {
    sd->boHitPer = {50};
    sd->boMaxRegenCnt = {3};
    sd->fsHitPer = {10};
    sd->fsMaxRegenCnt = {0};
    gd().usr.uLoc.bhc = 1;
    gd().usr.uLoc.bsc = 1;
    sd->regenTryCnt = 0;
    int unused = 0;
    sd->enumGen = EnumGenState::Es_BoNS;
    EXPECT_TRUE(sd->CheckHitPer(unused)); // 100 % of boost spins
    gd().usr.uLoc.bsc = 4;
    EXPECT_FALSE(sd->CheckHitPer(unused));
    sd->enumGen = EnumGenState::Es_BoFS;
    sd->fsHitCnt = 0;
    sd->fsSpinCnt = 5;
    EXPECT_TRUE(sd->CheckHitPer(unused));
}

TEST_F(HitRate, BaseHitCountByOptionAndPlayerLevel) {
    sd->baseHits = {BaseHitConf{3, 0, 0}, BaseHitConf{3, 1, 0}, BaseHitConf{3, 2, 0}};
    sd->baseHitExLev = {30, 20, 10};
    sd->baseHitEx = {{{11, 0}}, {{12, 0}}, {{13, 0}}};
    struct Case {
        int lookup, lev, count;
    };
    const std::vector<Case> cases = {{0, 25, -1}, {1, 25, 3}, {2, 25, 12}, {2, 35, 11}, {2, 5, 13}, {2, 30, 11}};
    for (const Case& c : cases) {
        sd->lookupIdx = c.lookup;
        gd().usr.uInfo.lev = c.lev;
        sd->SetCancelHit();
        EXPECT_EQ(sd->baseHitCount, c.count) << c.lookup << " level " << c.lev;
    }
    sd->lookupIdx = 3; // not a valid index
    sd->SetCancelHit();
    EXPECT_EQ(sd->baseHitCount, -1);
    sd->lookupIdx = 1;
    sd->enumGen = EnumGenState::Es_BoNS;
    sd->SetCancelHit();
    EXPECT_EQ(sd->baseHitCount, -1);
}

TEST_F(HitRate, OldGenDataSetupChoosesTheBaseHitCountAndMakesABagListOnlyWhenMissing) {
    sd->baseHits = {BaseHitConf{4, 1, 0}};
    sd->lookupIdx = 0;
    sd->baseHitCount = 9;
    sd->reelCount = 3;
    sd->arrSymbolListFirstNS.reset();
    sd->SetGenData_old();
    EXPECT_EQ(sd->baseHitCount, 4);
    ASSERT_TRUE(sd->arrSymbolListFirstNS);
    EXPECT_EQ(sd->arrSymbolListFirstNS->size(), 3u);
    // A list that is there stays, contents and all.
    const IntGridRef kept = testing::Grid({{1, 1, 2}});
    sd->arrSymbolListFirstNS = kept;
    sd->SetGenData_old();
    EXPECT_EQ(sd->arrSymbolListFirstNS, kept);
    EXPECT_EQ((*kept)[0], (IntRow{1, 1, 2}));
}

} // namespace
} // namespace Tarvo::StageScene_v2
