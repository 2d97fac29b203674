#include "stage_v1/generation/hit/HitNode2.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/generation/HitFixture.h"
#include "stage_v1/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// Three one-row reels: blank 0 (no pay group), wild 2, single bar 3 [3, 10], double bar 4 [4, 10],
// triple bar 5 [5, 10], scatter 6; "any bar" pay id 10. One line along the row, its nodes built by hand.
class SecondLineNode : public testing::HitFixture {
protected:
    SecondLineNode() {
        Rows groups(11);
        groups[2] = {2};
        groups[3] = {3, 10};
        groups[4] = {4, 10};
        groups[5] = {5, 10};
        groups[6] = {6};
        Rows pays(11, {0});
        pays[3] = {1, 0, 0, 20};
        pays[10] = {0, 0, 2, 5};
        SetSymbols(groups, pays);
        sd->jsonRule_Symbol.wildId = {2};
        sd->jsonRule_Symbol.scatterId = 6;
        SetReels(3, 1);
        SetLines({{0, 0, 0}});
        hit.Init();
        HitNode2* node = &root;
        for (int r = 0; r < 3; ++r) {
            node->child.emplace_back(hit);
            node = &node->child.back();
            node->reelID = r;
            node->lineIndex = {0};
        }
    }
    Hit_Line hit{*sd};
    HitNode2 root{hit};
};

TEST_F(SecondLineNode, ScoresTheLineByNarrowingPayGroups) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int pay, amount;
    } cases[] = {
        {"single double triple: any bar at 3", {3, 4, 5}, 5, 2},
        {"a blank on reel 2: any bar at 2", {3, 4, 0}, 2, 1},
        {"a wild lead takes the next symbol's groups", {2, 3, 3}, 20, 2},
        {"a scatter ends the line at its entry", {3, 6, 3}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sd->payList = {-1};
        hit.HitAmounts() = {-1};
        std::vector<int> checkids;
        root.HitCheck({{c.cells[0]}, {c.cells[1]}, {c.cells[2]}}, checkids);
        EXPECT_EQ(sd->payList[0], c.pay);
        EXPECT_EQ(hit.HitAmounts()[0], c.amount);
    }
}

// Marking sets the flags of the run's cells but the last; a run over every reel marks all but the last.
TEST_F(SecondLineNode, MarksTheCellsOfTheRunBeforeItsEnd) {
    struct Case {
        std::vector<int> cells;
        Grid marked;
    } cases[] = {{{3, 4, 0}, {{1}, {0}, {0}}}, {{3, 4, 5}, {{1}, {1}, {0}}}};
    for (const auto& c : cases) {
        Grid results{{0}, {0}, {0}};
        std::vector<int> checkids{3, 10};
        root.child.front().HitCheck({{c.cells[0]}, {c.cells[1]}, {c.cells[2]}}, checkids, -1, results);
        EXPECT_EQ(results, c.marked);
    }
    EXPECT_EQ(root.ChildCount(), 1);
}

} // namespace
} // namespace Tarvo::StageScene::Play
