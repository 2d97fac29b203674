#include <algorithm>
#include <memory>
#include <vector>

#include "StageHubFixture.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/store/GlobalData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using testing::Grid;

class Boost : public testing::StageHubFixture {
protected:
    Boost() {
        sd->reelCount = 2;
        auto& cnt = sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
        cnt.resize(2);
        for (auto& row : cnt) row.col = std::vector<int>(3, 1);
        sd->jsonRule_Symbol.wildId = {1};
        sd->RebuildNsTables({Grid({{2, 1, 3}, {1, 1, 1}}), Grid({{1, 2, 1}, {1, 1, 1}}), Grid({{3, 0, 3}, {2, 2, 2}})});
        Hear(Lib::EnumEvent::EvGn_ChangeData, "change");
        Hear(Lib::EnumEvent::EvNet_Send, "send");

        Lib::BuyItemInfo pack;
        pack.boStep = {4, 4, 4};
        pack.boSubStep = {1, 1, 1};
        Lib::PaySetting pay;
        pay.boCnt.emplace();
        pay.boCnt->buy = {pack};
        gd().sPackBuy.pay = pay;
        auto& loc = gd().usr.uLoc;
        loc.boItem = 0;
        loc.boIdx = 0;
        loc.boIsFirst = 0;
        loc.boSpinMax = 100;
        loc.boMaxCoin = 1000;
        gd().usr.uInfo.lev = 10;
    }
    // The reference copies of the wild bag's tables, as the stage info parse makes them.
    void MakeReferences() {
        for (int t = 0; t < 3; ++t) {
            const auto i = static_cast<std::size_t>(t);
            sd->genTable_boRef[t] = GenTables::DeepCopy(sd->genTable[i]);
            sd->arrDivFirstbyBLev_boRef[t] = GenTables::DeepCopy(sd->arrDivFirstbyBLev[i]);
            sd->arrSymbolListFirstbyBLev_boRef[t] = GenTables::DeepCopy(sd->arrSymbolListFirstbyBLev[i]);
        }
    }
};

TEST_F(Boost, StepsOfARunAndTheirCoinTargets) {
    struct Case {
        int spins, steps, left, step;
        std::int64_t target;
    };
    // 100 spins in 4 steps: 25 a step; 10 in 3: 4 a step (one more when the steps do not divide).
    const std::vector<Case> cases = {
        {100, 4, 60, 1, 2 * 2500}, {100, 4, 100, 0, 2500}, {10, 3, 10, 0, 3333}, {10, 3, 2, 2, 3 * 3333}};
    for (const Case& c : cases) {
        gd().sPackBuy.pay->boCnt->buy[0].boStep = {c.steps};
        gd().usr.uLoc.boSpinMax = c.spins;
        gd().usr.uExt.boCnt = c.left;
        int startCount = -1;
        sd->reports.setBoostStartCount = [&](int n) { startCount = n; };
        sd->SetupBoost();
        EXPECT_EQ(gd().usr.uLoc.boStep, c.steps);
        EXPECT_EQ(sd->boStep, c.step) << c.spins << "/" << c.steps << " left " << c.left;
        EXPECT_EQ(sd->maxBoStepCoin, c.target);
        EXPECT_GE(gd().bostepcoins.size(), static_cast<std::size_t>(c.steps));
        EXPECT_GE(startCount, 0);
    }
}

TEST_F(Boost, NoStepsReportsTheDivisionAndGivesNoCoinTarget) {
    gd().sPackBuy.pay->boCnt->buy[0].boStep = {0};
    gd().usr.uExt.boCnt = 5;
    sd->SetupBoost();
    EXPECT_EQ(sd->maxBoStepCoin, 0);
    EXPECT_TRUE(Reported("divide by zero, "));
}

TEST_F(Boost, TableBagIsDrawnEmptyThenRefilled) {
    sd->boGenSelRef = {{2, 0, 1}};
    sd->SetBoGenSel();
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{0, 0, 2}));
    std::vector<int> drawn;
    for (int k = 0; k < 3; ++k) {
        sd->SelectBoostGenTable();
        drawn.push_back(sd->currentGenTable == sd->genTable[0] ? 0 : sd->currentGenTable == sd->genTable[2] ? 2 : 1);
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{0, 0, 2}));
    EXPECT_TRUE(sd->boGenSel.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"change", "change", "change"}));
    sd->SelectBoostGenTable(); // the fourth draw refills the bag first
    EXPECT_EQ(sd->boGenSel.size(), 2u);
}

TEST_F(Boost, InBoostSpinsEveryLevelStepDrawsFromTheBag) {
    sd->gen_lev = {{1, 1, 1}};
    sd->genLookUp = {0};
    sd->boGenSelRef = {{0, 3, 0}};
    gd().usr.uExt.boCnt = 4;
    sd->SetGenData();
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_BoNS);
    EXPECT_EQ(sd->currentGenTable, sd->genTable[1]);
    EXPECT_EQ(sd->boGenSel.size(), 2u);
    EXPECT_EQ(sd->arrDivSecondNS, sd->arrDivSecondByBLev[1]); // boost spins take the drawn table's totals
}

TEST_F(Boost, WildBonusAddsCappedWildWeightAndRefillsStartedUrns) {
    MakeReferences();
    sd->nBoSelCntRef = {{1, 0, 1}};
    sd->boSelCntRef = {{1, 1, 1}};
    sd->boWild = {2, 0};
    sd->boWildDiv = {3, 1};
    sd->boWildMax = {5, 9};
    sd->boSpPoint = {10};
    sd->minBoCnt = {0};
    gd().usr.uExt.boCnt = 90;
    gd().usr.uLoc.boStep = 4;
    gd().usr.uLoc.boStepSpinPoint = 90;
    (*sd->genDivFirstByBLev[0])[0] = 2; // table 0's urn on reel 0 has been started

    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 1);
    EXPECT_EQ(sd->boGenSelRef, sd->nBoSelCntRef);
    // 2 x ((90 / 10) / 3) = 6, capped to 5.
    EXPECT_EQ((*sd->genTable[0])[0], (IntRow{2, 1 + 5, 3}));
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[0], 6 + 5);
    EXPECT_EQ((*sd->arrSymbolListFirstbyBLev[0])[0], (IntRow{0, 0, 1, 2, 2, 2, 1, 1, 1, 1, 1}));
    EXPECT_EQ((*sd->genDivFirstByBLev[0])[0], 11);
    EXPECT_EQ((*sd->genSymbolListFirstByBLev[0])[0], (IntRow{2, 6, 3}));
    EXPECT_EQ((*sd->genTable[0])[1], (IntRow{1, 1, 1})); // no wild factor on reel 1
    EXPECT_EQ((*sd->genTable[1])[0], (IntRow{1, 2, 1})); // table 1 is not in the wild bag
    EXPECT_EQ((*sd->genTable[2])[0], (IntRow{3, 5, 3}));
    EXPECT_EQ((*sd->genDivFirstByBLev[2])[0], 0); // an urn not started stays empty

    // The run has caught up with its target: the wild weight goes again.
    gd().usr.uLoc.bgc = 100000;
    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 0);
    EXPECT_EQ(gd().usr.uLoc.boStepSpinPoint, 0);
    EXPECT_EQ((*sd->genTable[0])[0], (IntRow{2, 1, 3}));
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[0], 6);
    EXPECT_EQ((*sd->arrSymbolListFirstbyBLev[0])[0], (IntRow{0, 0, 1, 2, 2, 2}));
    EXPECT_EQ((*sd->genDivFirstByBLev[0])[0], 6);
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "boost changed to 0"));
}

TEST_F(Boost, BetChangeReevaluatesTheWildBonusAtOnce) {
    MakeReferences();
    sd->nBoSelCntRef = {{1, 0, 0}};
    sd->boSelCntRef = {{0, 1, 0}};
    sd->boWild = {1, 1};
    sd->boWildDiv = {1, 1};
    sd->boWildMax = {9, 9};
    sd->boSpPoint = {1, 1};
    sd->minBoCnt = {2, 10};
    gd().usr.uExt.boCnt = 5;
    gd().usr.uLoc.boStep = 4;
    gd().usr.uLoc.boStepSpinPoint = 3;
    sd->betLevel = 0;
    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 1);
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{0}));
    sd->betLevel = 1; // 5 spins left is at most this level's threshold of 10
    sd->SetBoostCnt();
    EXPECT_EQ(sd->isboost, 0);
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{1}));
    EXPECT_EQ((*sd->genTable[0])[0], (IntRow{2, 1, 3}));
}

TEST_F(Boost, StepGrowthSendsTheBoostDetail) {
    std::vector<bool> sent;
    sd->reports.sendBoDetail = [&](bool step) { sent.push_back(step); };
    gd().usr.uLoc.boStep = 4;
    gd().usr.uExt.boCnt = 80;
    sd->SetBoostCnt(); // step 0 -> 0
    EXPECT_TRUE(sent.empty());
    gd().usr.uExt.boCnt = 70;
    sd->SetBoostCnt(); // step 1
    EXPECT_EQ(sent, (std::vector<bool>{true}));
}

TEST_F(Boost, EndOfARunSettlesTheBatchAndCyclesOn) {
    sd->gen_lev = {{1, 1, 1}};
    sd->genLookUp = {0};
    gd().usr.uExt.boCnt = 0;
    sd->ResetBoost();
    EXPECT_EQ(gd().actID, 11000);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "send");
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
}

TEST_F(Boost, WithoutBoostTablesTheBoostTableListChangesNothing) {
    const IntGridRef before = sd->arrSymbolListFirstNS;
    events.clear();
    sd->ChangeBoostGenIndex();
    EXPECT_EQ(sd->arrSymbolListFirstNS, before);
    EXPECT_TRUE(sd->boostGenIndex.empty());
    EXPECT_TRUE(events.empty());
}

// A count of 0 (or below) puts no table on the list: the normal-spin tables stay.
TEST_F(Boost, ABoostTableCountOfZeroOrBelowUsesNoBoostTable) {
    sd->arrSymbolListFirstBoost = {Grid({{0, 0}}), Grid({{1, 1}})};
    sd->arrDivFirstBoost = {std::make_shared<IntRow>(IntRow{2}), std::make_shared<IntRow>(IntRow{5})};
    sd->boostGenTable = {Grid({{2, 0}}), Grid({{0, 2}})};
    for (const int count : {0, -1}) {
        sd->boostGenNextCnt = count;
        const IntGridRef before = sd->arrSymbolListFirstNS;
        events.clear();
        sd->ChangeBoostGenIndex();
        EXPECT_EQ(sd->arrSymbolListFirstNS, before) << "count " << count;
        EXPECT_TRUE(sd->boostGenIndex.empty()) << "count " << count;
        EXPECT_TRUE(events.empty()) << "count " << count;
    }
}

TEST_F(Boost, TheBoostTableListUsesEveryTableItsCountOfTimesBeforeRefilling) {
    sd->arrSymbolListFirstBoost = {Grid({{0, 0}}), Grid({{1, 1}})};
    sd->arrDivFirstBoost = {std::make_shared<IntRow>(IntRow{2}), std::make_shared<IntRow>(IntRow{5})};
    sd->boostGenTable = {Grid({{2, 0}}), Grid({{0, 2}})};
    sd->boostGenNextCnt = 2;
    events.clear();
    std::vector<int> used(2, 0);
    for (int draw = 0; draw < 4; ++draw) {
        sd->ChangeBoostGenIndex();
        const int t = sd->arrSymbolListFirstNS == sd->arrSymbolListFirstBoost[1] ? 1 : 0;
        ++used[static_cast<std::size_t>(t)];
        EXPECT_EQ(sd->currentGenTable, sd->boostGenTable[static_cast<std::size_t>(t)]);
        EXPECT_EQ(sd->arrDivFirstNS, sd->arrDivFirstBoost[static_cast<std::size_t>(t)]);
        // The strip's total is a copy: the boost wilds change the first one only.
        ASSERT_TRUE(sd->arrDivSecondNS);
        EXPECT_NE(sd->arrDivSecondNS, sd->arrDivFirstNS);
        EXPECT_EQ(*sd->arrDivSecondNS, *sd->arrDivFirstNS);
        EXPECT_EQ(sd->arrSymbolListSecondNS, sd->arrSymbolListFirstNS);
    }
    EXPECT_EQ(used, (std::vector<int>{2, 2}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "change"), 4);
    EXPECT_TRUE(sd->boostGenIndex.empty());
    sd->ChangeBoostGenIndex();
    EXPECT_EQ(sd->boostGenIndex.size(), 3u); // refilled with four, one taken
}

} // namespace
} // namespace Tarvo::StageScene_v2
