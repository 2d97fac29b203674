#include "stage_kernel/OneSlotScorer.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/ScoringRules.h"

namespace Tarvo::StageKernel {
namespace {

using testing::Grid;

// Nine reels of one cell. Symbol 0 pays nothing, 7 from two in a row; 5's pay row stops short; 9 has no
// pay row and pays by its group 7; 10 has neither row nor group.
class OneSlotScorerTest : public ::testing::Test {
protected:
    OneSlotScorerTest() {
        std::vector<std::vector<int>> groups(11);
        groups[9] = {7};
        std::vector<std::vector<int>> pays(9, std::vector<int>{0, 0, 0, 0});
        pays[7] = {0, 0, 2, 10};
        pays[5] = {0, 0};
        rules.Build(groups, pays);
        scorer.Build(lines, rules.symbols, rules.pay);
    }
    // Reels 0, 4 and 8 (line 0) show `cells`; every other reel shows 0.
    static Grid Diagonal(const std::vector<int>& cells) {
        Grid grid(9, std::vector<int>{0});
        grid[0][0] = cells[0], grid[4][0] = cells[1], grid[8][0] = cells[2];
        return grid;
    }

    testing::ScoringRules rules;
    const Grid lines = {{0, 4, 8}, {2, 4, 6}, {3, 4, 5}};
    OneSlotScorer scorer;
};

TEST_F(OneSlotScorerTest, ALinePaysTheRunOfOneSymbolFromItsFirstReel) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int pay, reached;
        std::vector<int> failed; // hit count, line, symbol
    } cases[] = {
        {"three in a row", {7, 7, 7}, 10, 3, {}},
        {"run of two", {7, 7, 3}, 2, 2, {}},
        {"run of one", {7, 3, 7}, 0, 0, {}},
        {"no pay row: its first group pays", {9, 9, 9}, 10, 3, {}},
        {"no pay row and no group", {10, 10, 3}, 0, 0, {2, 0, 10}},
        {"a pay row too short for the run", {5, 5, 5}, 0, 0, {3, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> pays(3, 9), hit, amounts;
        const auto& failed = scorer.Score(Diagonal(c.cells), {pays, hit, amounts});
        EXPECT_EQ(pays, (std::vector<int>{c.pay, 0, 0})); // the other lines are still scored
        EXPECT_EQ(hit, c.pay > 0 ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(amounts, c.pay > 0 ? std::vector<int>{c.reached} : std::vector<int>{});
        if (c.failed.empty()) {
            EXPECT_TRUE(failed.empty());
        } else {
            ASSERT_EQ(failed.size(), 1u);
            EXPECT_EQ((std::vector<int>{failed[0].hitcount, failed[0].lineid, failed[0].symbolid}), c.failed);
        }
    }
}

} // namespace
} // namespace Tarvo::StageKernel
