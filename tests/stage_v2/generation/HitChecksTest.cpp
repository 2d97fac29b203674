#include <vector>

#include <gtest/gtest.h>

#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// Symbol 0 pays from 3 in a row, symbol 1 only for 5, symbol 2 never.
PayRule Pays() {
    PayRule pay;
    for (const std::vector<int>& row : {std::vector<int>{0, 0, 0, 2, 5, 20}, {0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0}}) {
        Lib::IntArray2D r;
        r.col = row;
        pay.symbol.push_back(r);
    }
    return pay;
}

// grid[reel][row]; symbol 7 fills the gaps.
TEST(HitChecks, HorizontalListsPayingRowsUpToTheReelBeforeTheBreak) {
    const PayRule pay = Pays();
    struct Case {
        const char* name;
        Grid grid;
        int symbol;
        Grid slots;
        std::vector<int> rows;
    } cases[] = {
        // The run breaks at reel 2: entry 3 pays, the row is listed on reels 0 and 1.
        {"break at reel 2", {{0, 7}, {0, 7}, {7, 7}, {0, 7}, {0, 7}}, 0, {{0}, {0}, {}, {}, {}}, {0}},
        // Breaking at reel 1 reads entry 2, which is 0.
        {"break at reel 1", {{0, 7}, {7, 7}, {0, 7}, {0, 7}, {0, 7}}, 0, {{}, {}, {}, {}, {}}, {}},
        // Every reel holds it: the walk stops at the last reel (entry 5) and lists reels 0 to 3.
        {"whole row", {{7, 1}, {7, 1}, {7, 1}, {7, 1}, {7, 1}}, 1, {{1}, {1}, {1}, {1}, {}}, {1}},
        // The last reel is not examined, so a break there pays as the whole row does.
        {"last reel lacks it", {{7, 1}, {7, 1}, {7, 1}, {7, 1}, {7, 7}}, 1, {{1}, {1}, {1}, {1}, {}}, {1}},
        {"a break before the last reel", {{7, 1}, {7, 1}, {7, 1}, {7, 7}, {7, 1}}, 1, {{}, {}, {}, {}, {}}, {}},
        {"never pays", {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}, 2, {{}, {}, {}, {}, {}}, {}},
        {"no pay row", {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}}, 5, {{}, {}, {}, {}, {}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid slots{{9}, {9}}; // stale entries are cleared
        std::vector<int> rows{9};
        Hit::CheckHitHorizontal(slots, rows, c.grid, pay, c.symbol);
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(rows, c.rows);
        Grid only;
        Hit::CheckHitHorizontal(only, c.grid, pay, c.symbol);
        EXPECT_EQ(only, c.slots);
    }
}

TEST(HitChecks, HorizontalWithAListMatchesAnyIdAndPaysByTheFirst) {
    const PayRule pay = Pays();
    const Grid grid{{0, 7}, {1, 7}, {0, 7}, {7, 7}, {7, 7}};
    Grid slots;
    std::vector<int> rows;
    Hit::CheckHitHorizontal(slots, rows, grid, pay, std::vector<int>{0, 1});
    EXPECT_EQ(slots, (Grid{{0}, {0}, {0}, {}, {}}));
    EXPECT_EQ(rows, (std::vector<int>{0}));
    // Led by symbol 1, the same run of three reads symbol 1's row, which pays only five.
    Hit::CheckHitHorizontal(slots, rows, grid, pay, std::vector<int>{1, 0});
    EXPECT_EQ(slots, (Grid{{}, {}, {}, {}, {}}));
    EXPECT_TRUE(rows.empty());
    Hit::CheckHitHorizontal(slots, grid, pay, std::vector<int>{});
    EXPECT_EQ(slots, (Grid{{}, {}, {}, {}, {}}));
}

TEST(HitChecks, SequenceKeepsTheRowsOnlyWhenTheReelsWalkedPay) {
    const PayRule pay = Pays();
    struct Case {
        const char* name;
        Grid grid;
        Grid slots;
    } cases[] = {
        // Reels 0 and 1 hold it, reel 2 does not: three reels walked, entry 3 pays.
        {"two reels and the empty one", {{0, 0}, {7, 0}, {7, 7}, {0, 0}, {0, 0}}, {{0, 1}, {1}, {}, {}, {}}},
        // Only reel 0 holds it: two reels walked, entry 2 is 0.
        {"one reel", {{0, 7}, {7, 7}, {0, 0}, {0, 0}, {0, 0}}, {{}, {}, {}, {}, {}}},
        {"every reel", {{0, 7}, {7, 0}, {0, 7}, {7, 0}, {0, 0}}, {{0}, {1}, {0}, {1}, {0, 1}}},
        {"none on reel 0", {{7, 7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{}, {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid slots{{9}};
        Hit::CheckHitSequence(slots, c.grid, pay, 0);
        EXPECT_EQ(slots, c.slots);
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
