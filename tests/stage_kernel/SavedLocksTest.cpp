#include "stage_kernel/hub/SavedLocks.h"

#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

// Lock symbol 0 among the stage's lock symbols {0, 11}; symbol 5 is plain.
const std::vector<int> kLocks = {0, 11};

TEST(SavedLocks, RestoreHeldCellsPutsTheLockOnHeldCellsOnly) {
    LockGrid windows = {{5, 5, 5}, {5, 5, 5}};
    const LockGrid fixed = {{-1, 0, -1}, {-1, -1, 3}};
    EXPECT_TRUE(RestoreHeldCells(windows, fixed, 0, kLocks, 12, [](int, int) { return true; }));
    EXPECT_EQ(windows, (LockGrid{{5, 0, 5}, {5, 5, 0}}));
}

TEST(SavedLocks, RestoreHeldCellsRedrawsLockSymbolsOutsideTheHeldCellsByTheReelsRule) {
    // Reel 0 accepts only symbol 7, reel 1 only symbol 3: each redraw follows its own reel.
    LockGrid windows = {{11, 5, 0}, {0, 5, 5}};
    const LockGrid fixed = {{-1, -1, -1}, {-1, -1, -1}};
    const bool held = RestoreHeldCells(windows, fixed, 0, kLocks, 12,
                                       [](int reel, int c) { return c == (reel == 0 ? 7 : 3); });
    EXPECT_FALSE(held);
    EXPECT_EQ(windows, (LockGrid{{7, 5, 7}, {3, 5, 5}}));
}

TEST(SavedLocks, RestoreHeldCellsStopsAtTheShorterGrid) {
    LockGrid windows = {{5, 5}};
    const LockGrid fixed = {{0, 0, 0}, {0}};
    EXPECT_TRUE(RestoreHeldCells(windows, fixed, 11, kLocks, 12, [](int, int) { return true; }));
    EXPECT_EQ(windows, (LockGrid{{11, 11}}));
}

TEST(SavedLocks, RestoreLockedReelsMarksTheTopCellOfLockedReels) {
    struct Row {
        std::vector<bool> locked;
        LockGrid before;
        LockGrid after;
        bool any;
    };
    const Row rows[] = {
        {{true, false, true}, {{5, 5}, {5, 5}, {5, 5}}, {{5, 0}, {5, 5}, {5, 0}}, true},
        {{false, false}, {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}, false},
        // A reel too short for the cell is passed over, locked or not.
        {{true, true}, {{5}, {5, 5}}, {{5}, {5, 0}}, true},
        {{true}, {{5}}, {{5}}, false},
    };
    for (const Row& row : rows) {
        LockGrid windows = row.before;
        EXPECT_EQ(RestoreLockedReels(windows, row.locked, 1, 1, 0, kLocks, 12), row.any);
        EXPECT_EQ(windows, row.after);
    }
}

TEST(SavedLocks, RestoreLockedReelsDrawsLockSymbolsAwayFromReelsNotLocked) {
    LockGrid windows = {{11, 3}, {0, 4}, {0, 4}};
    EXPECT_TRUE(RestoreLockedReels(windows, {false, false, true}, 0, 0, 0, kLocks, 12));
    EXPECT_NE(windows[0][0], 0);
    EXPECT_NE(windows[0][0], 11);
    EXPECT_NE(windows[1][0], 0);
    EXPECT_NE(windows[1][0], 11);
    EXPECT_EQ(windows[2][0], 0);
    EXPECT_EQ(windows[0][1], 3); // only the top cell is touched
    EXPECT_EQ(windows[1][1], 4);
}

} // namespace
} // namespace Tarvo::StageKernel
