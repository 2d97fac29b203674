/*
 * Covers how Gen_Std binds its options to four chains and what single options do to the cells. The
 * reels are given one drawable symbol, so whatever differs from it was written by an option. An
 * option reads its settings from the value row at its own place in the list, and the shown window
 * and the scored copy are checked apart because some options change only one of them. Init binds
 * the chains and draws the first window; tests that switch a setting afterwards run a pass again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;
using R = EnumSymbolRole;

// Eight symbols, 6 being wild, on three reels of five cells: a hidden one, three visible ones and
// another hidden one.
class GenOptions : public testing::GenStageFixture {
protected:
    GenOptions() {
        SetSymbols({{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}, {});
        sd->jsonRule_Symbol.wildId = {6};
        SetReels(3, 3, 1, 1);
        rnd.utcMillisecond = [] { return 5; };
    }
    static Lib::IntArray2D Row(std::vector<int> v) {
        Lib::IntArray2D r;
        r.col = std::move(v);
        return r;
    }
    // Every reel draws `symbol` only.
    void Only(int symbol) {
        Rows w(3, std::vector<int>(8, 0));
        // The weight of 10 is also the number of cells in the urn, which lets a test count draws
        // by what is left.
        for (auto& r : w) r[static_cast<std::size_t>(symbol)] = 10;
        SetTable(w);
    }
    GenRandom rnd;
};

TEST_F(GenOptions, MembersBindTheirOptionsByChainAndMode) {
    auto& ns = sd->jsonRule_Engine.rule.ns.gen;
    auto& fs = sd->jsonRule_Engine.rule.fs.gen;
    ns.first = fs.first = {R::ReelPerOne, R::Nudging, R::Base, R::Stacked, R::Stacked};
    ns.firstEnd = fs.firstEnd = {R::Locking, R::AllWild, R::Change};
    ns.second = fs.second = {R::Nudging, R::MultiSeat};
    ns.secondEnd = fs.secondEnd = {R::AllWild, R::Locking};
    Only(1);
    Gen_Std gen(*sd, rnd);
    // Binding needs no generated window, so this step alone is enough to read the chain sizes.
    gen.Init_Setting();
    // Normal spins: Nudging binds, AllWild does not, Base never does; a member listed twice binds twice.
    EXPECT_EQ(gen.FirstChainSize(), 4u);
    EXPECT_EQ(gen.FirstEndChainSize(), 2u);
    EXPECT_EQ(gen.SecondChainSize(), 2u);
    EXPECT_EQ(gen.SecondEndChainSize(), 1u);
    // Switching the mode rebuilds the chains instead of adding to them. The first chain goes from
    // 4 to 3 as Nudging drops out, and the first end chain from 2 to 3 as AllWild joins.
    gen.SetFS();
    EXPECT_EQ(gen.FirstChainSize(), 3u);
    EXPECT_EQ(gen.FirstEndChainSize(), 3u);
    EXPECT_EQ(gen.SecondChainSize(), 1u);
    EXPECT_EQ(gen.SecondEndChainSize(), 2u);
}

TEST_F(GenOptions, OnePerReelRedrawsARepeatAtMost99TimesThenReportsAndKeepsIt) {
    sd->jsonRule_Engine.rule.ns.gen.first = {R::ReelPerOne};
    // The index is the symbol: -1 leaves a symbol free to repeat, and the 0 at index 5 puts symbol
    // 5 under the rule.
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({-1, -1, -1, -1, -1, 0})};
    Only(5); // the strip list holds nothing but 5 either: no redraw can help
    Gen_Std gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 5)));
    EXPECT_TRUE(Reported("while count 100 in SOpt_ReelPerOne_First position 1, reel 0, symbol 0"));
    // Each reel's visible rows after the first and the hidden cell below them repeat: three reports a reel.
    EXPECT_EQ(reports.size(), 9u);
}

TEST_F(GenOptions, AFreeSymbolRepeatsWithoutRedraws) {
    sd->jsonRule_Engine.rule.ns.gen.first = {R::ReelPerOne};
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({-1, -1, -1, -1, -1, -1})};
    Only(5);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[1], (std::vector<int>(5, 5)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(GenOptions, AStackFillsCellsAheadWhichAreThenNotDrawnAndNeverTheLastCell) {
    sd->jsonRule_Engine.rule.ns.gen.first = {R::Change, R::Stacked};
    // The change holds row 0; the stack reads row 1: symbol 2 stacks three high.
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({9, 9, 9}), Row({-1, -1, 3})};
    Only(2);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    // Cell 0 drawn and stacked over 1 and 2; cell 3 drawn (its stack would reach the last cell); cell 4
    // drawn: three draws of the ten in the urn.
    EXPECT_EQ((*sd->genDivFirst)[0], 7);
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 2)));
}

TEST_F(GenOptions, WholeResultChangeScoresAnotherSymbolWhileTheReelShowsTheDrawnOne) {
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {R::Change};
    // The value at index 3 is 7, so a drawn 3 scores as 7; -1 keeps a symbol as it is.
    sd->jsonRule_Engine.rule.ns.gen.firstEndValue = {Row({-1, -1, -1, 7})};
    sd->lockedReel = {false, true, false};
    // Both grids are filled with 1 beforehand, so the locked reel has known cells that a redraw to
    // 3 would overwrite.
    sd->arrReelFirstNS = sd->arrReelFirstHitNS = Grid(3, std::vector<int>(5, 1));
    Only(3);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 3)));
    EXPECT_EQ(sd->pReelFirstHit[0], (std::vector<int>{3, 7, 7, 7, 3})); // visible rows only
    EXPECT_EQ(sd->pReelFirstHit[1], (std::vector<int>(5, 1)));          // a locked reel keeps its cells
}

TEST_F(GenOptions, ExpandingShowsTheSymbolInTheMiddleCellAndScoresTheWholeReel) {
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {R::Expanding};
    sd->expandSymbolId = 4;
    sd->expandReel = {false, false, true};
    Only(1);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[2], (std::vector<int>{1, 1, 4, 1, 1}));
    EXPECT_EQ(sd->pReelFirstHit[2], (std::vector<int>(5, 4)));
    EXPECT_EQ(sd->pReelFirstHit[1], (std::vector<int>(5, 1)));
    // -1 switches expanding off even though the reel is still marked, and the scored copy then
    // matches the drawn symbols again.
    sd->expandSymbolId = -1;
    gen.Gen_First();
    EXPECT_EQ(sd->pReelFirstHit[2], (std::vector<int>(5, 1)));
}

TEST_F(GenOptions, LockingWritesTheFixedCellsAndAllWildTurnsListedReelsWild) {
    sd->jsonRule_Engine.rule.fs.gen.firstEnd = {R::Locking, R::AllWild};
    // Locking needs no values, but its empty row has to stay so that AllWild finds its reel list
    // in the second one.
    sd->jsonRule_Engine.rule.fs.gen.firstEndValue = {Row({}), Row({0, 2})};
    // -1 leaves a cell as drawn. Reel 0 has a fixed 5 that AllWild later covers with 6, which
    // shows that the options run in list order.
    sd->arrReelFixed = {{-1, 5, -1, -1, -1}, {-1, -1, -1, 5, -1}, {-1, -1, -1, -1, -1}};
    sd->lockedReel = {false, false, true};
    sd->arrReelFirstFS = sd->arrReelFirstHitFS = Grid(3, std::vector<int>(5, 0));
    Only(1);
    sd->arrDivFirstFS = sd->arrDivFirstNS; // the free spins draw from the same table
    sd->arrSymbolListSecondFS = sd->arrSymbolListSecondNS;
    sd->arrDivSecondFS = sd->arrDivSecondNS;
    // Both the current and the next state are set to free spins before Init, so that the options
    // and tables of that mode are used.
    sd->enumStageState = Lib::EnumStageSceneState::Es_FS;
    sd->nextState = Lib::EnumStageSceneState::Es_FS;
    Gen_Std gen(*sd, rnd);
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 6)));          // fixed, then all wild
    EXPECT_EQ(sd->pReelFirst[1], (std::vector<int>{1, 1, 1, 5, 1})); // fixed cell only
    // Reel 2 is in AllWild's list too, but the lock wins and its old zeros stay.
    EXPECT_EQ(sd->pReelFirst[2], (std::vector<int>(5, 0)));          // locked: untouched
}

TEST_F(GenOptions, LadderKindTurnsSymbolOneIntoTwelveOnlyAtLevelOne) {
    Only(1);
    Gen_Std gen(*sd, rnd);
    // The kind is set before Init, and the level is read anew in the second pass: at level 0 the
    // ones stay, at level 1 they become 12 in the window, the scored copy and the strip.
    gen.genType = EnumActorGen::Gen_Ladder;
    gen.Init();
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 1)));
    sd->inStageLevel = 1;
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelFirst[0], (std::vector<int>(5, 12)));
    EXPECT_EQ(sd->pReelFirstHit[1], (std::vector<int>(5, 12)));
    EXPECT_EQ(sd->pReelSecond[2].back(), 12);
}

TEST_F(GenOptions, TheUnboundSymbolRolesChangeNothingAndOnlyTheNudgeTakesARowPlace) {
    Only(1);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    // These are full copies, so the comparisons at the end would notice a change in a single cell.
    const Grid window = sd->pReelFirst, hit = sd->pReelFirstHit, strip = sd->pReelSecond;
    // symbolRolePos is the place in the value rows. The first five calls must leave it at 2;
    // Nudging moves it to 3, so that an option after it reads its own row.
    gen.symbolRolePos = 2;
    gen.SOpt_WildChange();
    gen.SOpt_Empty(0, 1);
    gen.SOpt_Collect(1, 2);
    gen.SOpt_Dual(2, 3);
    gen.SOpt_Jacpot(0, 0);
    EXPECT_EQ(gen.symbolRolePos, 2);
    gen.SOpt_Nudging();
    EXPECT_EQ(gen.symbolRolePos, 3);
    EXPECT_EQ(sd->pReelFirst, window);
    EXPECT_EQ(sd->pReelFirstHit, hit);
    EXPECT_EQ(sd->pReelSecond, strip);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
