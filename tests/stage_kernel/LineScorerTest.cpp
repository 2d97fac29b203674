#include "stage_kernel/LineScorer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/ScoringRules.h"

namespace Tarvo::StageKernel {
namespace {

using testing::Columns;
using testing::Grid;

// A 0, B 1, C 2 (pays nothing), W 3 (wild), S 4 (scatter), N 5 (no pay row), J 6 (jackpot).
constexpr int A = 0, B = 1, C = 2, W = 3, S = 4, N = 5, J = 6;

class LineScorerTest : public ::testing::Test {
protected:
    LineScorerTest() {
        rules.symbols.WildID = {W};
        rules.symbols.ScatterID = S;
        rules.symbols.JackpotID = {J};
        rules.Build({{0}, {1}, {2}, {3}, {4}, {5}, {6}},
                    {{0, 0, 0, 5, 10, 50}, {0, 0, 0, 1, 2, 3}, {0}, {0, 0, 7, 20, 40, 100}, {0, 0, 0, 0, 0, 0}});
    }
    // Line 0 runs along row 0, line 1 along row 1 (all C), line 2 down and up again.
    void Build(LineScorer::Options options = {}) {
        scorer.Build({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 1, 2, 1, 0}}, 5, rules.symbols, rules.pay, options);
    }
    static Grid Row0(const std::vector<int>& cells) { return Columns({cells, {C, C, C, C, C}, {C, C, C, C, C}}); }

    testing::ScoringRules rules;
    LineScorer scorer;
    std::vector<int> pays = std::vector<int>(3, 9), last = std::vector<int>(3, 9); // unlike any result
};

TEST_F(LineScorerTest, LinesPayTheRunFromTheFirstReelByTree) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool wildpay;
        int pay, last;
        bool full;
    } cases[] = {
        {"line win", {A, A, A, B, C}, false, 5, 2, false},
        {"four of a kind", {A, A, A, A, B}, false, 10, 3, false},
        {"five of a kind", {A, A, A, A, A}, false, 50, 4, true},
        {"run of two: below the first pay", {A, A, B, B, B}, false, 0, 1, false},
        {"wild substitutes", {A, W, A, W, B}, false, 10, 3, false},
        {"wilds lead, the first symbol names the line", {W, W, A, A, A}, false, 50, 4, true},
        {"only wilds: the wild's own row", {W, W, W, W, W}, false, 100, 4, true},
        // A scatter ends the line one entry short of what a plain break gives.
        {"scatter breaks the run", {A, A, A, S, A}, false, 0, 2, false},
        {"jackpot breaks the run", {B, B, B, B, J}, false, 1, 3, false},
        {"scatter on the first reel", {S, A, A, A, A}, false, 0, 0, false},
        {"wilds meet a symbol without a pay row, wild pay on", {W, W, N, A, A}, true, 7, 1, false},
        {"wilds meet a symbol without a pay row, wild pay off", {W, W, N, A, A}, false, 0, 0, false},
        {"no win", {B, C, A, B, C}, false, 0, 0, false},
        {"matched on every reel, paying nothing", {C, C, C, C, C}, false, 0, 4, false},
    };
    for (bool pairs : {true, false}) {
        Build();
        scorer.UsePairs(pairs);
        EXPECT_EQ(scorer.ScoresByPairs(), pairs);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pairs ? ", by pairs" : ", by tree"));
            pays.assign(3, 9), last.assign(3, 9);
            const bool full = scorer.Score(Row0(c.cells), c.wildpay, {pays, last});
            EXPECT_EQ(pays[0], c.pay);
            EXPECT_EQ(last[0], c.last);
            EXPECT_EQ(full, c.full);
            EXPECT_EQ(pays[1], 0); // row 1 is all C
            EXPECT_EQ(last[1], 4);
        }
    }
}

// The other engine counts a line matched on every reel as a full-length win even when it pays nothing.
TEST_F(LineScorerTest, FullLengthWithoutPayIsAnOption) {
    Build({.fullLengthWithoutPay = true});
    EXPECT_TRUE(scorer.Score(Row0({C, C, C, C, B}), false, {pays, last})); // line 1, all C, is full
    EXPECT_EQ(pays, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(last[1], 4);
    Build();
    EXPECT_FALSE(scorer.Score(Row0({C, C, C, C, B}), false, {pays, last}));
}

// Role ids below -1 from the rules are no symbols, as -1 is: the stage scores as without them.
TEST_F(LineScorerTest, RoleIdsBelowZeroAreNoSymbols) {
    rules.symbols.WildID = {-7, W};
    rules.symbols.JackpotID = {-2, J};
    rules.symbols.BonusID = -5;
    rules.symbols.ScatterID = -3;
    rules.Build({{0}, {1}, {2}, {3}, {4}, {5}, {6}},
                {{0, 0, 0, 5, 10, 50}, {0, 0, 0, 1, 2, 3}, {0}, {0, 0, 7, 20, 40, 100}, {0, 0, 0, 0, 0, 0}});
    Build();
    EXPECT_TRUE(scorer.Score(Row0({W, A, A, A, A}), false, {pays, last}));
    EXPECT_EQ(pays[0], 50);
    (void)scorer.Score(Row0({A, A, S, A, A}), false, {pays, last}); // S is no scatter now: a plain break
    EXPECT_EQ(last[0], 1);
}

TEST_F(LineScorerTest, AGridShortOfReelsPaysNothing) {
    Build();
    const bool full = scorer.Score(Grid(4, std::vector<int>(3, A)), false, {pays, last});
    EXPECT_FALSE(full);
    EXPECT_EQ(pays, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(last, (std::vector<int>{0, 0, 0}));
}

// A line kept out of the tree (an empty row list) never pays and is cleared at every scoring.
TEST_F(LineScorerTest, ALineKeptOutOfTheTreeStaysAtZero) {
    scorer.Build({{0, 0, 0, 0, 0}, {}}, 5, rules.symbols, rules.pay, {});
    pays.assign(2, 9), last.assign(2, 9);
    (void)scorer.Score(Row0({A, A, A, A, A}), false, {pays, last});
    EXPECT_EQ(pays, (std::vector<int>{50, 0}));
    EXPECT_EQ(last, (std::vector<int>{4, 0}));
}

// Scored by pairs, a grid pays as the tree walk pays it, and its total is the pay list's LineTotal (the
// paying lines summed in line order, which a bet of 0.1 sets apart from any other order), on grids with
// every role and cells the rules do not know (-1, 9), with and without wild pay.
TEST_F(LineScorerTest, PairsPayAsTheTreeAndTotalAsTheLineTotal) {
    // Ten lines over three rows, most sharing their first two rows with another.
    const std::vector<std::vector<int>> lines = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0},
                                                 {2, 1, 0, 1, 2}, {0, 0, 1, 2, 2}, {1, 1, 0, 0, 0}, {2, 2, 1, 0, 1},
                                                 {0, 1, 1, 1, 2}, {1, 0, 0, 2, 1}};
    LineScorer pairs, tree;
    pairs.Build(lines, 5, rules.symbols, rules.pay, {});
    tree.Build(lines, 5, rules.symbols, rules.pay, {});
    tree.UsePairs(false);
    ASSERT_TRUE(pairs.ScoresByPairs());
    const int drawn[] = {A, A, A, B, B, W, W, S, N, J, C, -1, 9};
    engine::SysRandom rng(41);
    std::vector<int> pairPays(10), pairLast(10), treePays(10), treeLast(10);
    int paying = 0;
    for (int spin = 0; spin < 3000; ++spin) {
        Grid grid(5, std::vector<int>(3));
        for (auto& reel : grid)
            for (int& cell : reel) cell = drawn[rng.Next(static_cast<int>(std::size(drawn)))];
        const bool wildpay = spin % 2 == 0;
        pairPays.assign(10, 9), pairLast.assign(10, 9);
        const bool full = pairs.Score(grid, wildpay, {pairPays, pairLast});
        ASSERT_EQ(full, tree.Score(grid, wildpay, {treePays, treeLast})) << "spin " << spin;
        ASSERT_EQ(pairPays, treePays) << "spin " << spin;
        ASSERT_EQ(pairLast, treeLast) << "spin " << spin;
        for (float bet : {1.0f, 0.1f, 0.3f})
            ASSERT_EQ(pairs.Total(pairPays, bet), LineTotal(pairPays, bet)) << "spin " << spin << ", bet " << bet;
        EXPECT_EQ(tree.Total(treePays, 0.1f), LineTotal(treePays, 0.1f));
        paying += std::count_if(pairPays.begin(), pairPays.end(), [](int p) { return p != 0; }) > 1 ? 1 : 0;
    }
    EXPECT_GT(paying, 100); // enough spins paid on two lines or more to tell the orders apart
}

// The jackpot's trace marks the symbol's run on each line but its last cell (and the whole line when it
// runs to the end); the other engine marks one reel fewer.
TEST_F(LineScorerTest, TheJackpotTraceMarksTheRunOfTheSymbol) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int shortBy;
        Grid marked;
    } cases[] = {
        // Line 0 marks reels 0 to 2; line 2, which leaves for row 2 on reel 2, reels 0 and 1.
        {"three in a row", {J, J, J, A, A}, 0, {{0}, {0, 1}, {0}, {}, {}}},
        {"three in a row, one reel fewer", {J, J, J, A, A}, 1, {{0}, {0}, {}, {}, {}}},
        {"the whole line", {J, J, J, J, J}, 0, {{0}, {0, 1}, {0}, {0}, {0}}},
        {"the whole line, one reel fewer", {J, J, J, J, J}, 1, {{0}, {0}, {0}, {0}, {}}},
        {"wilds do not stand in", {J, W, J, J, J}, 0, {{0}, {}, {}, {}, {}}},
        {"none on the first reel", {A, J, J, J, J}, 0, {{}, {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build({.markShortBy = c.shortBy});
        Grid grid = Row0(c.cells);
        // Line 2 takes row 1 on reels 1 and 3 from row 0's J there.
        for (int r : {1, 3}) grid[static_cast<std::size_t>(r)][1] = grid[static_cast<std::size_t>(r)][0];
        Grid results;
        scorer.Mark(grid, J, results);
        EXPECT_EQ(results, c.marked);
    }
}

} // namespace
} // namespace Tarvo::StageKernel
