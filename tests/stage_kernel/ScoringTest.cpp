#include "stage_kernel/Scoring.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

TEST(HitChecks, LineTotalAddsInSinglePrecisionAndTruncates) {
    EXPECT_EQ(LineTotal({4, 0, 2}, 2.5f), 15);
    EXPECT_EQ(LineTotal({1, 1, 1}, 0.3f), 0);
    EXPECT_EQ(LineTotal({}, 5), 0);
}

TEST(HitChecks, LineTotalTruncatesTowardZero) {
    EXPECT_EQ(LineTotal({3}, 1.9f), 5); // 5.7
    EXPECT_EQ(LineTotal({-3}, 1.9f), -5);
    EXPECT_EQ(LineTotal({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.1f), 1); // ten single-precision tenths reach 1
}

// Lines that pay nothing are passed over in the sum: the total is bit for bit the one of adding every
// line in order, for bets that round, cancelling pays and a bet that is not a number.
TEST(HitChecks, LineTotalOverThePayingLinesIsTheSumOfEveryLineInOrder) {
    const auto everyLine = [](const std::vector<int>& pays, float bet) {
        float total = 0;
        for (int p : pays) total += bet * static_cast<float>(p);
        return total;
    };
    const std::vector<std::vector<int>> pays = {
        {0, 0, 0},           {0, 7, 0, 0, 3, 0}, {5, -5, 0, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1},
        {16777216, 0, 1, 1}, {0, 0, 250, 0},     {-3, 0, 0, 2},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& p : pays)
        for (float bet : {0.1f, 0.3f, 1.0f, 2.5f, -0.7f, 0.0f, 1e30f}) {
            const float want = everyLine(p, bet);
            if (std::fabs(want) >= 2147483520.0f) continue; // past an int's range either way
            EXPECT_EQ(LineTotal(p, bet), static_cast<int>(want)) << bet;
        }
    // Zero pays times an infinite bet are not a number: the sum keeps that, line by line as ever.
    EXPECT_EQ(LineTotal({0, 0}, inf), std::numeric_limits<int>::min());
    EXPECT_EQ(LineTotal({0}, std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int>::min());
}

TEST(HitChecks, CheckHitCountListsTheRowsOfTheSymbolReelByReel) {
    const Grid window = {{5, 1, 5}, {1, 1, 1}, {2, 5, 2}};
    Grid results{{9, 9}, {9}, {9}, {9}, {9}};
    CheckHitCount(results, window, 3, 5, 0, 0);
    // The lists past the reels are emptied, not dropped.
    EXPECT_EQ(results, (Grid{{0, 2}, {}, {1}, {}, {}}));
}

TEST(HitChecks, CheckHitCountSkipsTheHiddenRowsAndCountsFromTheFirstShown) {
    const Grid window = {{5, 5, 5, 5, 5}};
    Grid results;
    CheckHitCount(results, window, 1, 5, 1, 2);
    EXPECT_EQ(results, (Grid{{0, 1}}));
    CheckHitCount(results, window, 1, 5, -2, 0); // no rows above the window
    EXPECT_EQ(results, (Grid{{2, 3, 4, 5, 6}}));
}

TEST(HitChecks, CheckHitCountReadsOnlyTheReelsItIsGiven) {
    const Grid window = {{7}, {7}, {7}};
    Grid results;
    CheckHitCount(results, window, 2, 7, 0, 0);
    EXPECT_EQ(results, (Grid{{0}, {0}}));
    CheckHitCount(results, window, 4, 7, 0, 0); // a reel without a window lists nothing
    EXPECT_EQ(results, (Grid{{0}, {0}, {0}, {}}));
    CheckHitCount(results, window, -1, 7, 0, 0);
    EXPECT_EQ(results, (Grid{{}, {}, {}, {}}));
}

TEST(HitChecks, CheckHitCountOfSeveralSymbolsListsAnyOfThem) {
    const Grid window = {{1, 2, 3, 4}, {4, 4, 0, 2}};
    Grid results;
    CheckHitCount(results, window, 2, std::vector<int>{2, 4}, 0, 0);
    EXPECT_EQ(results, (Grid{{1, 3}, {0, 1, 3}}));
    CheckHitCount(results, window, 2, std::vector<int>{}, 0, 0);
    EXPECT_EQ(results, (Grid{{}, {}}));
}

// The window holds its lowest cell first; the grid reads its visible cells downward from `bottom` cells
// below the top.
TEST(HitChecks, SetResultHitArrayReadsTheVisibleCellsDownward) {
    const Grid window = {{10, 11, 12, 13, 14}, {20, 21, 22}, {30, 31, 32, 33}, {40, 41}};
    Grid grid{{9}, {9}, {7, 7}};
    SetResultHitArray(grid, window, {3, 0, 2, 3}, 1);
    // Reel 1 shows nothing and keeps what it held; reel 3's window is one cell short of its rows.
    EXPECT_EQ(grid, (Grid{{13, 12, 11}, {9}, {32, 31}, {40, -1, -1}}));
}

// Rows whose cell lies past either end of the window read as empty: at each end and just inside it.
TEST(HitChecks, SetResultHitArrayReadsRowsPastTheWindowsEndsAsEmpty) {
    struct Case {
        int bottom;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {-2, {-1, -1, 13}}, // the top two rows above the window
        {-1, {-1, 13, 12}}, // the top row just above it
        {0, {13, 12, 11}},  // the whole window's top
        {2, {11, 10, -1}},  // the bottom row just below it
        {3, {10, -1, -1}},  // only the lowest cell
        {4, {-1, -1, -1}},  // all below the window
    };
    const Grid window = {{10, 11, 12, 13}, {}};
    for (const Case& c : cases) {
        Grid grid{{5, 5, 5, 5}, {5}};
        SetResultHitArray(grid, window, {3, 2}, c.bottom);
        EXPECT_EQ(grid[0], c.rows) << "bottom " << c.bottom;
        EXPECT_EQ(grid[1], (std::vector<int>{-1, -1})) << "an empty window, bottom " << c.bottom;
    }
}

} // namespace
} // namespace Tarvo::StageKernel
