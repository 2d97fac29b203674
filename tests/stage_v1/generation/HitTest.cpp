#include "stage_v1/generation/hit/Hit.h"

#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/generation/HitFixture.h"

namespace Tarvo::StageScene::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

class HitChecks : public testing::HitFixture {
protected:
    // Symbol 0's pay row: entries 3 to 5 set where `from` says.
    static PayRule Pays(std::vector<int> row) {
        PayRule pay;
        Lib::IntArray2D r;
        r.col = std::move(row);
        pay.symbol.push_back(r);
        return pay;
    }
};

// With one hidden cell above and below, the three visible cells of a five-cell window read downward:
// rows 0, 1, 2 are cells 3, 2, 1.
TEST_F(HitChecks, TheResultGridReadsTheVisibleCellsDownward) {
    SetReels(2, 3, 1, 1);
    sd->pReelFirstHit = {{10, 11, 12, 13, 14}, {20, 21, 22, 23, 24}};
    sd->pResultSymbol = Grid(2, std::vector<int>(3, -1));
    Hit::SetResultHitArray(*sd);
    EXPECT_EQ(sd->pResultSymbol, (Grid{{13, 12, 11}, {23, 22, 21}}));
}

// Counting on the drawn window with its hidden cells cut: a scatter in the first visible cell is row 0,
// the hidden cells are never counted, and lists are refilled, not added to.
TEST_F(HitChecks, CountingSkipsTheHiddenCells) {
    SetReels(3, 3, 1, 1);
    const Grid window = {{7, 7, 1, 1, 7}, {1, 1, 1, 7, 1}, {1, 1, 1, 1, 1}};
    Grid results = {{9, 9}, {9}, {9}};
    Hit::CheckHitCount(*sd, results, window, 7, 1, 1);
    EXPECT_EQ(results, (Grid{{0}, {2}, {}}));
    Hit::CheckHitCount(*sd, results, window, 5, 1, 1);
    EXPECT_EQ(results, (Grid{{}, {}, {}}));
    Hit::CheckHitCount(*sd, results, window, std::vector<int>{5, 7}, 0, 0);
    EXPECT_EQ(results, (Grid{{0, 1, 4}, {3}, {}}));
}

// The run along a row ends at the first reel without the symbol (or at the last reel, not examined);
// the pay entry for one more than the reel it stopped at decides.
TEST_F(HitChecks, HorizontalRunsLookUpTheEntryPastTheirEnd) {
    const int S = 0, o = 1;
    struct Case {
        const char* name;
        Grid grid;
        std::vector<int> pays;
        std::size_t listedReels;
    } cases[] = {
        {"reels 0-2, entry 4 pays", Columns({{o, o, o, o, o}, {S, S, S, o, o}}), {0, 0, 0, 0, 1, 0}, 3},
        {"reels 0-2, entry 4 does not", Columns({{o, o, o, o, o}, {S, S, S, o, o}}), {0, 0, 0, 1, 0, 1}, 0},
        {"reels 0-3, last reel unseen", Columns({{o, o, o, o, o}, {S, S, S, S, o}}), {0, 0, 0, 0, 0, 1}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid slots(5, {9});
        Hit::CheckHitHorizontal(slots, c.grid, Pays(c.pays), S);
        for (std::size_t r = 0; r < 5; ++r)
            EXPECT_EQ(slots[r], r < c.listedReels ? std::vector<int>{1} : std::vector<int>{}) << "reel " << r;
    }
}

// A sequence on reels 0 and 1 only is judged by the entry for 3 reels; below 1 every list ends empty.
TEST_F(HitChecks, SequencesAreJudgedByTheReelsWalked) {
    const Grid grid = Columns({{0, 0, 1, 1, 1}, {1, 0, 1, 1, 1}});
    Grid slots(5);
    Hit::CheckHitSequence(slots, grid, Pays({0, 0, 0, 1}), 0);
    EXPECT_EQ(slots[0], (std::vector<int>{0}));
    EXPECT_EQ(slots[1], (std::vector<int>{0, 1}));
    EXPECT_TRUE(slots[2].empty());
    Hit::CheckHitSequence(slots, grid, Pays({0, 0, 1, 0}), 0);
    for (const auto& reel : slots) EXPECT_TRUE(reel.empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play
