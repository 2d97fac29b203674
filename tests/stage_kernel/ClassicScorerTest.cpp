#include "stage_kernel/ClassicScorer.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/ScoringRules.h"

namespace Tarvo::StageKernel {
namespace {

using testing::Grid;

// Pay groups 1, 2, 3 (one bar of each kind), 7 (seven) and 20 (any bar); the symbols stand on ids 1 to 5
// and 7, group ids being pay rows too.
constexpr int BAR1 = 1, BAR2 = 2, BAR3 = 3, WILD = 4, ONLY1 = 5, SEVEN = 7;

class ClassicScorerTest : public ::testing::Test {
protected:
    ClassicScorerTest() {
        std::vector<std::vector<int>> groups(21);
        groups[BAR1] = {1, 20};
        groups[BAR2] = {2, 20};
        groups[BAR3] = {3, 20};
        groups[WILD] = {1, 2, 3, 7, 20};
        groups[ONLY1] = {1};
        groups[SEVEN] = {7};
        std::vector<std::vector<int>> pays(21, std::vector<int>{0, 0, 0, 0});
        pays[1] = {0, 0, 0, 10};
        pays[7] = {0, 1, 0, 50};
        pays[20] = {0, 0, 0, 5};
        rules.Build(groups, pays);
    }
    // One payline along row 0 of three reels.
    struct Scored {
        std::vector<int> pays, lines, amounts;
    };
    Scored Score(const std::vector<int>& cells, ClassicScorer::Options options = {}) {
        ClassicScorer scorer;
        scorer.Build(lines, 3, rules.symbols, rules.pay, options);
        Scored s{{9}, {}, {}}; // a pay unlike any result
        const Grid grid = {{cells[0]}, {cells[1]}, {cells[2]}};
        scorer.Score(grid, {s.pays, s.lines, s.amounts});
        return s;
    }

    testing::ScoringRules rules;
    const Grid lines = {{0, 0, 0}};
};

TEST_F(ClassicScorerTest, ALineNarrowsItsGroupsReelByReelAndPaysTheFirstThatPays) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int pay, reached;
    } cases[] = {
        {"mixed bars pay any bar", {BAR1, BAR2, BAR3}, 5, 3},
        {"the first group that pays", {BAR1, WILD, BAR1}, 10, 3},
        {"a wild stands in through its groups", {SEVEN, WILD, SEVEN}, 50, 3},
        {"a break after one reel", {SEVEN, BAR1, SEVEN}, 1, 1},
        {"a break with nothing to pay", {BAR1, SEVEN, SEVEN}, 0, 1},
        {"no groups on the first reel", {0, BAR1, BAR1}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scored s = Score(c.cells);
        EXPECT_EQ(s.pays, std::vector<int>{c.pay});
        if (c.pay == 0) {
            EXPECT_TRUE(s.lines.empty());
        } else {
            EXPECT_EQ(s.lines, std::vector<int>{0});
            EXPECT_EQ(s.amounts, std::vector<int>{c.reached});
        }
    }
}

// A reel whose symbol takes only the first candidate: here every candidate it lacks is dropped, so a
// later any-bar reel ends the run; the other engine drops only those ahead of the first it takes.
TEST_F(ClassicScorerTest, NarrowingTheWholeListOrItsFrontIsAnOption) {
    EXPECT_EQ(Score({BAR1, ONLY1, BAR2}).pays, std::vector<int>{0});         // (1, 20), (1), empty: back to (1) at 2
    const Scored front = Score({BAR1, ONLY1, BAR2}, {.narrowWhole = false}); // (1, 20), (1, 20), (20)
    EXPECT_EQ(front.pays, std::vector<int>{5});
    EXPECT_EQ(front.amounts, std::vector<int>{3});
}

// The paying lines are added to the lists as they stand; the pays are rewritten.
TEST_F(ClassicScorerTest, PayingLinesAreAddedToTheListsGiven) {
    ClassicScorer scorer;
    const Grid two = {{0, 0, 0}, {1, 1, 1}};
    scorer.Build(two, 3, rules.symbols, rules.pay, {});
    std::vector<int> pays{9, 9}, hit{7}, amounts{7};
    scorer.Score({{SEVEN, BAR1}, {SEVEN, BAR2}, {SEVEN, SEVEN}}, {pays, hit, amounts});
    EXPECT_EQ(pays, (std::vector<int>{50, 0}));
    EXPECT_EQ(hit, (std::vector<int>{7, 0}));
    EXPECT_EQ(amounts, (std::vector<int>{7, 3}));
}

} // namespace
} // namespace Tarvo::StageKernel
