#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/JPSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/Layout.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

// A stage-400 hub come up in room class 0 with a seeded shared generator.
class Hub : public Lib::testing::GlobalDataFixture {
protected:
    Hub() : rnd_(99) {
        Lib::SetSharedRandom(&rnd_);
        gd().selectRClass = 0;
        gd().usr.uInfo.lev = 30;
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 400;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3};
        go->SetActive(true);
    }
    ~Hub() override { Lib::SetSharedRandom(nullptr); }
    Lib::StageInfo& Pool() {
        auto& part = sd->userStage->rClass[0];
        if (!part) part.emplace();
        return part->sInfo;
    }

    engine::SysRandom rnd_;
    StageSceneData* sd = nullptr;
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
};

// ----- Pools -----

TEST_F(Hub, APaidSpinFeedsBothPoolsRoundingHalvesToEven) {
    sd->stackRate = 0.25f;
    sd->lineCount = 1;
    gd().currentBetRate = 1;
    gd().jpSetting.stackRate = 0.25f;
    sd->genLookUp = {0, 1};
    sd->lookupIdx = 1;
    sd->tbmLookup = {1.0f, 1.5f};
    Pool().tbm = 10;
    Pool().jptbm = 20;
    sd->SaveMoney();
    // 0.25 x 10 x 1 x 1 x 1.5 = 3.75 -> 4; the jackpot's 2.5 -> 2.
    EXPECT_EQ(Pool().tbm, 14);
    EXPECT_EQ(Pool().jptbm, 22);
    sd->lookupIdx = 0; // row 0: 2.5 -> 2
    sd->SaveMoney();
    EXPECT_EQ(Pool().tbm, 16);
}

TEST_F(Hub, BoostSpinsFeedNeitherPool) {
    sd->stackRate = 1;
    sd->lineCount = 10;
    gd().currentBetRate = 1;
    gd().jpSetting.stackRate = 1;
    sd->tbmLookup = {1};
    sd->genLookUp = {0};
    gd().usr.uExt.boCnt = 1;
    Pool().tbm = 5;
    Pool().jptbm = 6;
    sd->SaveMoney();
    EXPECT_EQ(Pool().tbm, 5);
    EXPECT_EQ(Pool().jptbm, 6);
}

TEST_F(Hub, ASharePastTheIntRangeIsHeldAtItsEdgeAndReported) {
    sd->stackRate = 1e9f;
    sd->lineCount = 100;
    gd().currentBetRate = 1;
    sd->tbmLookup = {1};
    sd->genLookUp = {0};
    Pool().tbm = 0;
    engine::LogCapture log;
    sd->SaveMoney();
    EXPECT_EQ(Pool().tbm, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "pool share out of range"));
}

TEST_F(Hub, TakeMoneyAndSavedMoneyWorkPerPlayerLevel) {
    Pool().tbm = 1000;
    sd->nStep = -1;
    sd->TakeMoney(1000); // 1000 / 30 x 10 = 333.3 -> 333
    EXPECT_EQ(Pool().tbm, 667);
    Pool().tbm = 333;
    EXPECT_EQ(sd->SavedMoney(), 999);
    // During an N-step run the pool is left alone.
    sd->nStep = 0;
    sd->TakeMoney(1000);
    EXPECT_EQ(Pool().tbm, 333);
    // A player level of 0 takes nothing and reports the division.
    sd->nStep = -1;
    gd().usr.uInfo.lev = 0;
    sd->TakeMoney(1000);
    EXPECT_EQ(Pool().tbm, 333);
}

TEST_F(Hub, AvgTotalBetAndMinReward) {
    sd->stageClassLevel = 1;
    sd->lineCount = 20;
    sd->betLevel = 1;
    sd->spinCounts = {0, 0, 0, 0};
    EXPECT_FLOAT_EQ(sd->AvgTotalBet(), 10 * 2 * 20); // no spin yet: the bet in force
    sd->spinCounts = {3, 0, 1, 0};
    EXPECT_FLOAT_EQ(sd->AvgTotalBet(), 350); // (3 x 10 + 1 x 40) / 4 x 20
    sd->_minReward = {1, 2, 4};
    sd->bonusGameLevel = 1;
    EXPECT_FLOAT_EQ(sd->MinReward(), 2 * 350 * 30);
    sd->bonusGameLevel = 7; // past the list: the last entry
    EXPECT_FLOAT_EQ(sd->MinReward(), 4 * 350 * 30);
}

TEST_F(Hub, TheJackpotCountIsTheRoomClassesStepAndRedrawsTheResult) {
    int redraws = 0, count = 0;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_Gen, [&redraws] { ++redraws; });
    sd->seams.setJackpotCount = [&count](int c) { count = c; };
    sd->SetJackpotCount(3);
    EXPECT_EQ(sd->userStage->rClass[0]->sExt->step, 3);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(redraws, 1);
}

// ----- Hit rates and cancelled hits -----

struct RateCase {
    int hits, spins, tries;
    bool stands;
};

class HitRate : public Hub, public ::testing::WithParamInterface<RateCase> {};

// Bands [30, 20, 10] allow [0, 1, 3] re-draws.
TEST_P(HitRate, AllowsTheBandsRedraws) {
    const RateCase c = GetParam();
    sd->hitPer = {30, 20, 10};
    sd->maxRegenCnt = {0, 1, 3};
    sd->nsHitCnt = c.hits;
    sd->nsSpinCnt = c.spins;
    sd->regenTryCnt = c.tries;
    sd->enumGen = EnumGenState::Es_NS;
    int unused = 0;
    EXPECT_EQ(sd->CheckHitPer(unused), c.stands);
}

INSTANTIATE_TEST_SUITE_P(Bands, HitRate,
                         ::testing::Values(RateCase{35, 100, 0, true},  // above the first band at once
                                           RateCase{25, 100, 0, false}, // band 1: one re-draw
                                           RateCase{25, 100, 1, true},
                                           RateCase{15, 100, 2, false}, // band 2: three re-draws
                                           RateCase{15, 100, 3, true},
                                           RateCase{5, 100, 2, false}, // below every band: the last
                                           RateCase{5, 100, 3, true}, RateCase{0, 0, 2, false}, // no spin yet: rate 0
                                           RateCase{0, 0, 3, true}));

TEST_F(Hub, EachModeReadsItsOwnCounters) {
    sd->hitPer = {90};
    sd->maxRegenCnt = {5};
    sd->boHitPer = {50};
    sd->boMaxRegenCnt = {5};
    sd->fsHitPer = {10};
    sd->fsMaxRegenCnt = {5};
    sd->nsHitCnt = 1, sd->nsSpinCnt = 1;
    sd->fsHitCnt = 0, sd->fsSpinCnt = 10;
    gd().usr.uLoc.bhc = 6, gd().usr.uLoc.bsc = 10;
    int unused = 0;
    sd->enumGen = EnumGenState::Es_NS; // 100 % above 90
    EXPECT_TRUE(sd->CheckHitPer(unused));
    sd->enumGen = EnumGenState::Es_BoNS; // 60 % above 50
    EXPECT_TRUE(sd->CheckHitPer(unused));
    sd->enumGen = EnumGenState::Es_BoFS; // 0 % of the free spins
    EXPECT_FALSE(sd->CheckHitPer(unused));
}

struct BandCase {
    int lev;
    int atEntry, afterLevelUp;
};

class CancelBands : public Hub, public ::testing::WithParamInterface<BandCase> {};

// Thresholds [10, 30, 50]: at entry the first threshold below the level, after a level-up the band
// before the first threshold above it.
TEST_P(CancelBands, PickTheRowOfTheLevel) {
    const BandCase c = GetParam();
    gd().usr.uInfo.lev = c.lev;
    sd->baseHitExLev = {10, 30, 50};
    sd->baseHitEx = {{{100, 1}}, {{101, 1}}, {{102, 1}}};
    sd->baseHits = {{4, 2, 0.5f}};
    sd->lookupIdx = 0;
    sd->enumGen = EnumGenState::Es_NS;
    sd->SetCancelHit();
    EXPECT_EQ(sd->cancelHitCount, 100 + c.atEntry);
    sd->SetCancelHitEx();
    EXPECT_EQ(sd->cancelHitCount, 100 + c.afterLevelUp);
}

INSTANTIATE_TEST_SUITE_P(Levels, CancelBands,
                         ::testing::Values(BandCase{40, 0, 1}, BandCase{10, 0, 0}, BandCase{5, 2, 0},
                                           BandCase{30, 0, 1}, BandCase{60, 0, 2}));

TEST_F(Hub, CancelHitSettingsByOp) {
    sd->lookupIdx = 0;
    sd->enumGen = EnumGenState::Es_NS;
    for (const auto& [op, want] : std::vector<std::pair<int, int>>{{0, -1}, {1, 4}, {3, -1}}) {
        sd->baseHits = {{4, op, 0}};
        sd->cancelHitCount = 9;
        sd->SetCancelHit();
        EXPECT_EQ(sd->cancelHitCount, want) << op;
    }
    // Not during boost spins, and not without a row for the lookup position.
    sd->baseHits = {{4, 1, 0}};
    sd->enumGen = EnumGenState::Es_BoNS;
    sd->SetCancelHit();
    EXPECT_EQ(sd->cancelHitCount, -1);
    sd->enumGen = EnumGenState::Es_NS;
    sd->lookupIdx = 1;
    sd->SetCancelHit();
    EXPECT_EQ(sd->cancelHitCount, -1);
}

// ----- Boost points and the level-first form -----

class LevelFirst : public Hub {
protected:
    LevelFirst() {
        gd().boost.newBoMulti = 1;
        gd().usr.uLoc.boItem = -1;
        sd->levFirst = std::vector<int>{0, 1};
        sd->levUp = std::vector<int>{2, 3, 4};
        sd->levDown = std::vector<int>{5};
        sd->selFirstOrg = {1, 1};
        sd->selUpOrg = {2, 2, 2};
        sd->selDownOrg = {1};
        sd->sameLevFirst = {1, 1};
        sd->sameLevUp = {1, 1, 1};
        sd->sameLevDown = {9};
        sd->noLevSelStop = {1, 1, 1};
        sd->bagSize = 3;
        sd->downSpCnt = 50;
    }
    Lib::UserLocal& loc() { return gd().usr.uLoc; }
};

TEST_F(LevelFirst, TheMarkIsTheLargestStepMultipleBelowThePoints) {
    struct Case {
        int points, mark;
    };
    // A bag of 6: 600 points give steps of 100 and the mark 500; 650 give steps of 108, and the least
    // multiple at or above 650 is 756, so the mark is 648.
    for (const Case c : {Case{600, 500}, Case{650, 648}}) {
        gd().usr.uInfo.boPoint = c.points;
        Pool() = Lib::StageInfo{};
        loc().boStamp = 0;
        loc().tUseBagUp = 0;
        sd->SetBoUnit();
        EXPECT_EQ(sd->firstUpDown, 1);
        EXPECT_EQ(sd->nextBoPoint, c.mark) << c.points;
        EXPECT_EQ(loc().nextBoPoint, c.mark);
        EXPECT_GE(sd->boostIdx, 2);
        EXPECT_LE(sd->boostIdx, 4);
    }
}

TEST_F(LevelFirst, ADrawIsDueAtTheMarkNotAbove) {
    gd().usr.uInfo.boPoint = 600;
    sd->SetBoUnit();
    ASSERT_EQ(sd->nextBoPoint, 500);
    const int draws = Pool().tUseBagUp;
    gd().usr.uInfo.boPoint = 501;
    sd->SetBoostLevNew();
    EXPECT_EQ(Pool().tUseBagUp, draws);
    gd().usr.uInfo.boPoint = 500;
    sd->SetBoostLevNew();
    EXPECT_EQ(Pool().tUseBagUp, draws + 1);
}

TEST_F(LevelFirst, TheLevelIsKeptTwiceWithABagSizeOfThreeThenDrawnAfresh) {
    sd->selUpOrg = {3, 3, 3}; // enough of each level for two keeps
    gd().usr.uInfo.boPoint = 600;
    sd->SetBoUnit();
    EXPECT_EQ(Pool().useBagUp, 1);
    const int kept = sd->boostIdx;
    for (int want : {2, 3}) {
        gd().usr.uInfo.boPoint = sd->nextBoPoint;
        sd->SetBoostLevNew();
        EXPECT_EQ(Pool().useBagUp, want);
        EXPECT_EQ(sd->boostIdx, kept);
    }
    gd().usr.uInfo.boPoint = sd->nextBoPoint;
    sd->SetBoostLevNew();
    EXPECT_EQ(Pool().useBagUp, 1) << "the third due mark draws afresh";
    EXPECT_EQ(Pool().tUseBagUp, 4);
}

TEST_F(LevelFirst, APhaseChangeDrawsAfresh) {
    loc().boPointFirst = 300;
    sd->SetBoUnit();
    EXPECT_EQ(sd->firstUpDown, 0);
    EXPECT_LE(sd->boostIdx, 1);
    loc().boPointFirst = 0;
    gd().usr.uInfo.boPoint = 600;
    sd->SetBoostLevNew();
    EXPECT_EQ(sd->firstUpDown, 1);
    EXPECT_GE(sd->boostIdx, 2);
    EXPECT_EQ(Pool().useBagUp, 1);
    EXPECT_EQ(Pool().tUseBagUp, 1);
}

TEST_F(LevelFirst, TheDownPhaseDrawsEveryDownSpinCount) {
    gd().usr.uInfo.boPoint = 0;
    loc().downBoCnt = 120;
    sd->SetBoUnit();
    EXPECT_EQ(sd->firstUpDown, 2);
    EXPECT_EQ(sd->boostIdx, 5);
    // The first mark counts from the points, which are gone (not from the 120 spins played): due at once.
    EXPECT_EQ(sd->nextBoPoint, 0);
    loc().downBoCnt = 0;
    sd->SetBoostLevNew();
    EXPECT_EQ(sd->nextBoPoint, 50);
    const int draws = Pool().tUseBagDown;
    loc().downBoCnt = 49;
    sd->SetBoostLevNew();
    EXPECT_EQ(Pool().tUseBagDown, draws);
    loc().downBoCnt = 50;
    sd->SetBoostLevNew();
    EXPECT_EQ(Pool().tUseBagDown, draws + 1);
    EXPECT_EQ(sd->nextBoPoint, 100);
}

TEST_F(LevelFirst, ARoomClassThatTookPartStartsThePhasesSpentMarksAfresh) {
    gd().usr.uInfo.boPoint = 600;
    sd->SetBoUnit();
    ASSERT_EQ(Pool().useBagUp, 1);
    loc().selLevUp = 3;
    sd->SetBoUnit();
    EXPECT_EQ(Pool().useBagUp, 0);
    EXPECT_EQ(sd->boostIdx, 3);
}

// With the boost spins at or below the bet level's minimum the lower bag and the parsed weights hold.
TEST_F(Hub, FewBoostSpinsKeepTheLowerBag) {
    gd().usr.uExt.boCnt = 5;
    gd().usr.uLoc.boSpinMax = 100;
    gd().usr.uLoc.boStep = 4;
    gd().usr.uLoc.bgc = 0;
    gd().usr.uLoc.boc = 100000; // far behind: the richer bag if it were allowed
    gd().boSubStep = 1;
    sd->betLevel = 1;
    sd->minBoCnt = {0, 5};
    sd->boSelCntRef = {{1, 0}};
    sd->nBoSelCntRef = {{0, 1}};
    sd->isboost = 1;
    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 0);
    EXPECT_EQ(sd->boGenSelRef, sd->boSelCntRef);
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{0}));
    gd().usr.uExt.boCnt = 6;
    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 1);
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{1}));
}

TEST_F(Hub, TheEndOfABoostRunSettlesTheBatchThenStepsTheLevel) {
    std::vector<std::string> order;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [&order] { order.push_back("send"); });
    Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_ChangeData, [&order] { order.push_back("change"); });
    sd->genTable = {std::make_shared<std::vector<IntRow>>(3, IntRow{1})};
    sd->boostLevGen = {{1}};
    sd->genLookUp = {0};
    sd->boostGenHitCnt = 1; // the level has had its winning spin
    sd->IncreaseBoostLevel();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "send");
    EXPECT_EQ(order[1], "change");
    EXPECT_EQ(gd().actID, 11000);
}

// ----- The first load and the layout -----

TEST_F(Hub, TheFirstLoadTakesTheBetTableOrAHundredBets) {
    engine::GameObject::Create("first")->AddComponent<StageSceneFirstLoad>();
    ASSERT_EQ(sd->betMoneyList.size(), 100u);
    EXPECT_FLOAT_EQ(sd->betMoneyList.front(), 100);
    EXPECT_FLOAT_EQ(sd->betMoneyList.back(), 10000);
    sd->betMoneyList.clear();
    gd().bettingTable = {5, 10};
    engine::GameObject::Create("first2")->AddComponent<StageSceneFirstLoad>();
    EXPECT_EQ(sd->betMoneyList, (std::vector<float>{5, 10}));
}

TEST_F(Hub, TheStage500FrameCarriesTheReels) {
    engine::Screen::SetResolution(2400, 1000);
    Lib::CustomLayout layout;
    layout.ratio = {16};
    layout.bodyRate = {0};
    layout.objRate = {{10}};
    layout.objPos = {{72}};
    engine::Transform* frame = engine::GameObject::Create("500")->transform();
    engine::Transform* reel = engine::GameObject::Create("reel0")->transform();
    auto* comp = engine::GameObject::Create("layout")->AddComponent<Layout>();
    comp->layoutObj = {frame};
    comp->reelObj = {reel};
    comp->ApplyLayout(layout);
    EXPECT_FLOAT_EQ(reel->localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(reel->localPosition().x, 1.0f);
}

} // namespace
} // namespace Tarvo::StageScene
