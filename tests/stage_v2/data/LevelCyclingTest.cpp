#include <vector>

#include "StageHubFixture.h"
#include "core/store/GlobalData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using testing::Grid;

// Three tables of five reels of six symbols; table t weighs symbol t + 1 more on every reel.
std::vector<IntGridRef> ThreeTables() {
    std::vector<IntGridRef> tables;
    for (int t = 0; t < 3; ++t) {
        std::vector<IntRow> reels(5, IntRow{1, 1, 1, 1, 1, 1});
        for (auto& r : reels) r[static_cast<std::size_t>(t + 1)] = 4;
        tables.push_back(Grid(reels));
    }
    return tables;
}

class LevelCycling : public testing::StageHubFixture {
protected:
    LevelCycling() {
        sd->reelCount = 5;
        auto& cnt = sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
        cnt.resize(5);
        for (auto& row : cnt) row.col = std::vector<int>(6, 1);
        sd->RebuildNsTables(ThreeTables());
        Hear(Lib::EnumEvent::EvGn_ChangeData, "change");
    }
    // Which of the three tables is active, by its heavy symbol.
    [[nodiscard]] int ActiveTable() const {
        const IntRow& reel0 = (*sd->currentGenTable)[0];
        for (int t = 0; t < 3; ++t)
            if (reel0[static_cast<std::size_t>(t + 1)] == 4) return t;
        return -1;
    }
    void Win() {
        sd->boostGenHitCnt += 1;
        sd->SetGenData();
    }
};

TEST_F(LevelCycling, DerivedBagsExpandWeightsAscendingWithEmptyUrns) {
    sd->RebuildNsTables({Grid({{0, 2, 1, 0, 3, 0}})});
    ASSERT_EQ(sd->arrDivFirstbyBLev.size(), 1u);
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[0], 6);
    EXPECT_EQ((*sd->arrDivSecondByBLev[0])[0], 6);
    EXPECT_EQ((*sd->arrSymbolListFirstbyBLev[0])[0], (IntRow{1, 1, 2, 4, 4, 4}));
    EXPECT_EQ((*sd->genDivFirstByBLev[0])[0], 0); // filled on its first draw
    EXPECT_EQ((*sd->genSymbolListFirstByBLev[0])[0], IntRow(6, 0));
    // A reel the table lacks weighs nothing.
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[4], 0);
    EXPECT_TRUE((*sd->arrSymbolListFirstbyBLev[0])[4].empty());
}

TEST_F(LevelCycling, RowWithASkippedTablePlaysEachTableForItsWins) {
    sd->gen_lev = {{2, 0, 3}};
    sd->genLookUp = {0};
    sd->ChangeLevGen(sd->gen_lev[0], sd->genLevIdx);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(ActiveTable(), 0);

    const std::vector<int> expected = {0, 2, 2, 2, 0, 0, 2};
    const std::vector<std::size_t> announced = {1, 2, 2, 2, 3, 3, 4};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        Win();
        EXPECT_EQ(ActiveTable(), expected[k]) << "after win " << k + 1;
        EXPECT_EQ(events.size(), announced[k]) << "after win " << k + 1; // a table that stays says nothing
    }
}

TEST_F(LevelCycling, SwitchingTablesSwitchesUrnsWithoutRefilling) {
    sd->gen_lev = {{1, 1, 1}};
    sd->genLookUp = {0};
    sd->ChangeLevGen(sd->gen_lev[0], sd->genLevIdx);
    // The generator draws from table 0's urn.
    (*sd->genDivFirst)[2] = 7;
    (*sd->genSymbolListFirst)[2][1] = 3;
    Win(); // table 1
    EXPECT_EQ(ActiveTable(), 1);
    EXPECT_EQ((*sd->genDivFirst)[2], 0);
    Win();
    Win(); // back to table 0: its urn resumes where it stopped
    EXPECT_EQ(ActiveTable(), 0);
    EXPECT_EQ((*sd->genDivFirst)[2], 7);
    EXPECT_EQ((*sd->genSymbolListFirst)[2][1], 3);
    EXPECT_EQ(sd->arrSymbolListSecondNS, sd->arrSymbolListFirstNS);
}

TEST_F(LevelCycling, FreeSpinTableStaysUntilItsCountIsPassed) {
    sd->RebuildFsTables(ThreeTables());
    sd->gen_fslev = {2, 3};
    sd->enumStageState = EnumStageSceneState::Es_FS;
    sd->fsCnt = 1;
    sd->enumGen = EnumGenState::Es_FS;
    sd->gen_lev = {{1}};
    sd->genLookUp = {0};
    sd->ChangeLevGen(sd->gen_fslev, sd->fsGenLevIdx);
    for (int wins = 1; wins <= 2; ++wins) {
        sd->fsGenHitCnt = wins;
        sd->SetGenData();
        EXPECT_EQ(sd->fsGenLevIdx, 0) << wins;
    }
    sd->fsGenHitCnt = 3;
    sd->SetGenData();
    EXPECT_EQ(sd->fsGenLevIdx, 1);
    EXPECT_EQ(sd->fsGenHitCnt, 0);
    EXPECT_EQ(sd->currentGenTable, sd->genTableFS[1]);
    EXPECT_EQ(sd->arrDivFirstFS, sd->arrDivFirstFSbyBLev[1]);
}

TEST_F(LevelCycling, LookupIndexFollowsBoostPointsThroughTheThresholds) {
    sd->genLookUp = {0, 1, 2, 3, 4};
    gd().boostPoint = {400, 300, 200, 100, 0};
    struct Case {
        int points, index;
    };
    for (const Case& c : std::vector<Case>{{250, 2}, {450, 4}, {101, 1}, {100, 0}, {0, 0}, {-5, 0}}) {
        gd().usr.uInfo.boPoint = c.points;
        EXPECT_EQ(sd->SetLookUp(), c.index) << c.points;
    }
    sd->genLookUp = {3};
    gd().usr.uInfo.boPoint = 450;
    EXPECT_EQ(sd->SetLookUp(), 0); // one lookup entry has nothing to choose
}

TEST_F(LevelCycling, LevelChangeJumpsToTheRowNumberAndResetsTheWins) {
    sd->gen_lev = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    sd->genLookUp = {1, 3};
    sd->baseLookup = {0, 1};
    sd->nsHitBaseNor = {std::make_shared<IntRow>(IntRow{5}), std::make_shared<IntRow>(IntRow{9})};
    sd->nsHitBaseCntNor = {std::make_shared<IntRow>(IntRow{0}), std::make_shared<IntRow>(IntRow{0})};
    gd().boostPoint = {100, 0};
    gd().usr.uInfo.boPoint = 0;
    sd->genLevIdx = 1;
    sd->ChangeLevGen(sd->gen_lev[1], sd->genLevIdx);
    sd->boostGenHitCnt = 0;

    gd().usr.uInfo.boPoint = 150; // the points pass the threshold: lookup index 1, row 3
    sd->SetGenData();
    EXPECT_EQ(sd->lookupIdx, 1);
    EXPECT_EQ(sd->genLevIdx, 3);
    EXPECT_EQ(sd->boostGenHitCnt, 0);
    EXPECT_EQ(sd->gen_base, sd->nsHitBaseNor[1]);
    EXPECT_EQ(sd->nsHitBaseCnt, sd->nsHitBaseCntNor[1]); // counting goes into the table's row
    // Table 3 does not exist: the last table stands in, its urn and bag too.
    EXPECT_EQ(sd->currentGenTable, sd->genTable.back());
    EXPECT_EQ(sd->genDivFirst, sd->genDivFirstByBLev.back());
    EXPECT_EQ(sd->arrSymbolListFirstNS, sd->arrSymbolListFirstbyBLev.back());
    EXPECT_NE(sd->arrDivSecondNS, nullptr);
}

TEST_F(LevelCycling, RowOfZerosEndsAfterNineteenAdvances) {
    std::vector<int> row = {0, 0, 0};
    int index = 0;
    sd->ChangeLevGen(row, index);
    EXPECT_EQ(index, 19 % 3);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(ActiveTable(), 1);
}

TEST_F(LevelCycling, SwitchesOfRulesBetweenNormalAndFreeSpins) {
    sd->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
    sd->RebuildFsTables(ThreeTables());
    ASSERT_EQ(sd->genTableFS.size(), 1u);
    EXPECT_EQ(sd->genTableFS[0], sd->genTableFSSelect[0]);
    sd->gen_fslev = {5};
    sd->gen_lev = {{1, 1, 1}};
    sd->genLookUp = {0};

    sd->selectedFs = 2;
    sd->enumGen = EnumGenState::Es_FS;
    sd->SetFS();
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs);
    EXPECT_EQ(sd->payRule, &sd->jsonRule_Pay.payNS); // no free-spin pay rule: normal spins' pays
    EXPECT_EQ(sd->currentGenTable, sd->genTableFSSelect[2]);
    EXPECT_EQ(sd->genDivFirst, sd->genDivFirstFSBySelect[2]);

    sd->SetNS();
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.ns);
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
    EXPECT_EQ(sd->currentGenTable, sd->genTable[0]);
}

TEST_F(LevelCycling, BoostFlagsFollowSpinsLeftAndFreeSpins) {
    struct Case {
        int boCnt;
        bool fsState;
        int fsCnt;
        EnumGenState gen;
    };
    const std::vector<Case> cases = {{0, false, 0, EnumGenState::Es_NS},
                                     {0, true, 1, EnumGenState::Es_FS},
                                     {0, true, 0, EnumGenState::Es_NS},
                                     {3, false, 0, EnumGenState::Es_BoNS},
                                     {3, true, 2, EnumGenState::Es_BoFS}};
    for (const Case& c : cases) {
        gd().usr.uExt.boCnt = c.boCnt;
        sd->enumStageState = c.fsState ? EnumStageSceneState::Es_FS : EnumStageSceneState::Es_None;
        sd->fsCnt = c.fsCnt;
        sd->SetBoost();
        EXPECT_EQ(sd->enumGen, c.gen) << c.boCnt << " " << c.fsState << " " << c.fsCnt;
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2
