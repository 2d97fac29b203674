#include "stage_kernel/Scoring.h"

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

} // namespace
} // namespace Tarvo::StageKernel
