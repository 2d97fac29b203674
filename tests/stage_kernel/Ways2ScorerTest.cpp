#include "stage_kernel/Ways2Scorer.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/ScoringRules.h"

namespace Tarvo::StageKernel {
namespace {

using testing::Columns;
using testing::Grid;

// A 0, B 1 (shares A's pay group), W 3 (wild), S 4 (scatter), D 5, E 6.
constexpr int A = 0, B = 1, W = 3, S = 4, D = 5, E = 6;

class Ways2ScorerTest : public ::testing::Test {
protected:
    Ways2ScorerTest() {
        rules.symbols.WildID = {W};
        rules.symbols.ScatterID = S;
        rules.Build({{0}, {0, 1}, {2}, {3}, {4}, {5}, {6}}, {{0, 0, 0, 2, 5, 20},
                                                             {0, 0, 0, 1, 3, 9},
                                                             {0, 0, 0, 0, 0, 0},
                                                             {0, 0, 0, 4, 8, 16},
                                                             {0},
                                                             {0, 0, 0, 0, 0, 0},
                                                             {0, 0, 0, 0, 0, 0}});
    }
    testing::ScoringRules rules;
};

// Each row: the grid, then the total of this engine and of the other (each win added, a run over every
// reel counted as a product, a wild of the first reel leading once per row).
TEST_F(Ways2ScorerTest, TheTotalIsTheLastWinOrTheSumOfAll) {
    struct Case {
        const char* name;
        Grid cells; // cells[row][reel]
        int total, otherTotal;
    } cases[] = {
        // One A on reel 0, two on reel 1, an A and a wild on reel 2: 2 x (1 x 2 x 2) either way.
        {"three reels", {{A, A, A, D, D}, {D, A, W, D, D}, {D, D, D, D, D}}, 8, 8},
        // On every reel: 20 x (1 + 2 + 1 + 1) here, 20 x (1 x 2 x 1 x 1 x 2) there.
        {"every reel", {{A, A, A, A, A}, {D, A, D, D, A}, {D, D, D, D, D}}, 100, 80},
        {"run too short", {{A, A, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 0, 0},
        {"no pay groups", {{A, B, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 0, 0},
        {"only scatters lead", {{S, A, A, A, A}, {S, A, A, A, A}, {S, D, D, D, D}}, 0, 0},
        // A on three reels pays 2, B on four 3: the later one here, both there.
        {"two wins", {{A, A, A, E, E}, {B, B, B, B, E}, {E, E, E, E, E}}, 3, 5},
        // Two wilds on the first reel: the second lead finds A walked and pays nothing more.
        {"wild lead", {{W, A, A, D, D}, {W, D, D, D, D}, {D, D, D, D, D}}, 4, 4},
    };
    const Ways2Scorer::Options other{.addPays = true, .fullRunWaysAsSum = false, .wildLeadsOnce = false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ways2Scorer scorer;
        scorer.Build(5, rules.symbols, rules.pay, {});
        EXPECT_EQ(scorer.Score(Columns(c.cells)), c.total);
        scorer.Build(5, rules.symbols, rules.pay, other);
        EXPECT_EQ(scorer.Score(Columns(c.cells)), c.otherTotal);
    }
}

// Wilds on every reel pay the wild's own row: 16 x (2 + 1 + 1 + 1), for the wild on two rows of the first
// reel leading once, or once per row (two records).
TEST_F(Ways2ScorerTest, WildsOfTheFirstReelLeadOnceOrOncePerRow) {
    const Grid grid = Columns({{W, W, W, W, W}, {W, D, D, D, D}, {D, D, D, D, D}});
    Ways2Scorer scorer;
    scorer.Build(5, rules.symbols, rules.pay, {});
    EXPECT_EQ(scorer.Score(grid), 80);
    EXPECT_EQ(scorer.hitList().size(), 1u);
    scorer.Build(5, rules.symbols, rules.pay, {.wildLeadsOnce = false});
    EXPECT_EQ(scorer.Score(grid), 80);
    ASSERT_EQ(scorer.hitList().size(), 2u);
    EXPECT_EQ(*scorer.hitList()[1], (Grid{{0, 1}, {0}, {0}, {0}, {0}}));
}

// One symbol walked from every row of the first reel: each walk's win replaces the total given (or adds
// to it there); a grid short of reels leaves it as it was.
TEST_F(Ways2ScorerTest, WalkingOneSymbolLeavesTheTotalToItsWins) {
    const Grid grid = Columns({{D, A, A, D, D}, {A, D, D, D, D}, {D, D, D, D, D}});
    Ways2Scorer scorer;
    scorer.Build(5, rules.symbols, rules.pay, {});
    EXPECT_EQ(scorer.ScoreSymbol(grid, A, 7), 2);
    EXPECT_EQ(scorer.hitList().size(), 3u); // once per row
    EXPECT_EQ(scorer.ScoreSymbol(grid, D, 7), 7);
    EXPECT_EQ(scorer.ScoreSymbol(Grid(4, std::vector<int>(3, A)), A, 7), 7);
    EXPECT_TRUE(scorer.hitList().empty());
    scorer.Build(5, rules.symbols, rules.pay, {.addPays = true});
    EXPECT_EQ(scorer.ScoreSymbol(grid, A, 7), 13);
}

} // namespace
} // namespace Tarvo::StageKernel
