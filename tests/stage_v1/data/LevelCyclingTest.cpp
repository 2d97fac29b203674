#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

using S = EnumStageSceneState;

// A stage-400 hub with three normal-spin and two free-spin levels on two reels; a level's weights put
// its own number first, so the tables in force tell which level they came from.
class Levels : public Lib::testing::GlobalDataFixture {
protected:
    Levels() {
        gd().usr.uInfo.lev = 10;
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 400;
        go->SetActive(true);
        sd->reelCount = 2;
        std::vector<Lib::IntArray2D> counts(2);
        for (auto& row : counts) row.col = std::vector<int>{0, 0};
        Fill(GenTables::FromNested({{{0, 1}, {0, 1}}, {{1, 1}, {1, 1}}, {{2, 1}, {2, 1}}}), false, counts);
        Fill(GenTables::FromNested({{{10, 1}, {10, 1}}, {{11, 1}, {11, 1}}}), true, counts);
        Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_ChangeData, [this] { ++changes; });
    }
    void Fill(const std::vector<IntGridRef>& tables, bool fs, const std::vector<Lib::IntArray2D>& counts) {
        GenTables::Derived d = GenTables::Derive(tables, 2, counts);
        if (fs) {
            sd->genTableFS = tables;
            sd->arrSymbolListFirstFSbyBLev = d.symbolListFirst, sd->arrDivFirstFSbyBLev = d.divFirst;
            sd->arrDivSecondFSByBLev = d.divSecond, sd->genDivFirstFSByBLev = d.genDiv;
            sd->genSymbolListFirstFSByBLev = d.genSymbolList;
        } else {
            sd->genTable = tables;
            sd->arrSymbolListFirstbyBLev = d.symbolListFirst, sd->arrDivFirstbyBLev = d.divFirst;
            sd->arrDivSecondByBLev = d.divSecond, sd->genDivFirstByBLev = d.genDiv;
            sd->genSymbolListFirstByBLev = d.genSymbolList;
        }
    }
    // The level whose weights are in force.
    [[nodiscard]] int InForce() const { return (*sd->currentGenTable)[0][0]; }

    StageSceneData* sd = nullptr;
    int changes = 0;
};

// Thresholds in descending order, one per lookup position: reached exactly is not passed.
TEST_F(Levels, LookupPositionOfTheBoostPoints) {
    sd->genLookUp = {0, 1, 2, 2};
    gd().boostPoint = {30, 20, 10};
    const std::map<int, int> cases{{-1, 0}, {0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}};
    for (const auto& [points, position] : cases) {
        gd().usr.uInfo.boPoint = points;
        EXPECT_EQ(sd->SetLookUp(), position) << points;
    }
}

TEST_F(Levels, AFreeSpinLevelLastsOneWinningSpinMoreThanItsEntry) {
    sd->stageSceneState = S::Es_FS;
    sd->fsCnt = 5;
    sd->fsLevGen = {3, 1};
    sd->enumGen = EnumGenState::Es_FS;
    sd->SetFS();
    EXPECT_EQ(InForce(), 10);
    for (const auto& [hits, level] : std::vector<std::pair<int, int>>{{2, 10}, {3, 10}, {4, 11}}) {
        sd->fsGenHitCnt = hits;
        sd->SetGenData();
        EXPECT_EQ(InForce(), level) << hits;
    }
    EXPECT_EQ(sd->fsGenHitCnt, 0);
    EXPECT_EQ(sd->fsLevGenIdx, 1);
}

TEST_F(Levels, ANormalSpinLevelLastsExactlyItsEntry) {
    sd->genLookUp = {0};
    sd->boostLevGen = {{3, 2, 1}};
    sd->SetNS();
    EXPECT_EQ(InForce(), 0);
    sd->boostGenHitCnt = 2;
    sd->SetGenData();
    EXPECT_EQ(sd->boostLevGenIdx, 0);
    sd->boostGenHitCnt = 3;
    sd->SetGenData();
    EXPECT_EQ(sd->boostLevGenIdx, 1);
    EXPECT_EQ(InForce(), 1);
    EXPECT_EQ(sd->boostGenHitCnt, 0);
}

TEST_F(Levels, ZeroEntriesAreSkippedAndAListOfZerosStillSwitches) {
    sd->enumGen = EnumGenState::Es_NS;
    int index = 0;
    sd->ChangeLevGen({0, 0, 7}, index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(InForce(), 2);
    index = 1;
    changes = 0;
    sd->ChangeLevGen({0, 0, 0}, index);
    EXPECT_EQ(index, 2); // (1 + 19) mod 3
    EXPECT_EQ(changes, 1);
}

TEST_F(Levels, TheBoostBagHandsOutEveryLevelBeforeAnyRepeats) {
    gd().usr.uExt.boCnt = 3;
    sd->stageClassLevel = 1;
    sd->boGenSelRef = {{9}, {2, 0, 1}};
    std::multiset<int> drawn;
    for (int k = 0; k < 3; ++k) {
        sd->SelectBoostGenTable();
        drawn.insert(InForce());
    }
    EXPECT_EQ(drawn, (std::multiset<int>{0, 0, 2}));
    EXPECT_TRUE(sd->boGenSel.empty());
    sd->SelectBoostGenTable(); // refilled
    EXPECT_EQ(sd->boGenSel.size(), 2u);
}

} // namespace
} // namespace Tarvo::StageScene
