#include "stage_kernel/info/StageTables.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace Tarvo::StageKernel {
namespace {

using Grid = std::vector<std::vector<int>>;

Lib::IntArray2D RowOf(std::vector<int> values) {
    Lib::IntArray2D row;
    row.col = std::move(values);
    return row;
}

struct FsHub {
    struct Gen {
        std::vector<Lib::IntArray2D> firstSymbolCnt;
    };
    struct Reel {
        std::vector<int> slotCnt;
    };
    struct Item {
        Gen gen;
        Reel reel;
    };
    struct Rule {
        Item fs;
    };
    struct Engine {
        Rule rule;
    };
    Engine jsonRule_Engine;
    IntGridRef fsGenTable, arrSymbolListFirstFS, arrSymbolListSecondFS;
    IntRowRef arrDivFirstFS, arrDivSecondFS;
};

TEST(StageTables, BuildFsFirstDrawAddsTheExtrasToTheBagButNotToItsTotal) {
    FsHub h;
    h.jsonRule_Engine.rule.fs.reel.slotCnt = {20, 20, 20};
    // The third reel has no weights row: an empty bag.
    h.jsonRule_Engine.rule.fs.gen.firstSymbolCnt = {RowOf({2, 0, 1}), RowOf({0, 3})};
    const std::vector<Lib::IntArray2D> extra = {RowOf({7}), Lib::IntArray2D{}, RowOf({4, 4})};
    BuildFsFirstDraw(h, extra);
    EXPECT_EQ(*h.fsGenTable, (Grid{{2, 0, 1}, {0, 3}, {}}));
    EXPECT_EQ(*h.arrDivFirstFS, (std::vector<int>{3, 3, 0}));
    EXPECT_EQ(*h.arrSymbolListFirstFS, (Grid{{0, 0, 2, 7}, {1, 1, 1}, {4, 4}}));
    EXPECT_EQ(h.arrSymbolListSecondFS, h.arrSymbolListFirstFS);
    EXPECT_EQ(h.arrDivSecondFS, h.arrDivFirstFS);

    FsHub plain;
    plain.jsonRule_Engine.rule.fs = h.jsonRule_Engine.rule.fs;
    BuildFsFirstDraw(plain, {});
    EXPECT_EQ(*plain.arrSymbolListFirstFS, (Grid{{0, 0, 2}, {1, 1, 1}, {}}));
    EXPECT_EQ(*plain.arrDivFirstFS, (std::vector<int>{3, 3, 0}));
}

TEST(StageTables, SizeResultBuffersSizesEveryReelFromItsWindow) {
    ReelOption reel;
    reel.top = 1;
    reel.bottom = 2;
    reel.slotCnt = {30, 30, 30};
    reel.stripSlotCnt = {3, 4}; // the third reel has no visible cells listed
    Grid first = {{9}}, firstHit = {{9}, {9}, {9}, {9}}, result = {{9, 9}}, second = {{5, 5, 5}}, last = {{1}};
    std::vector<int> slotCnt = {8};
    SizeResultBuffers(reel, first, firstHit, result, second, slotCnt, &last);
    const Grid window = {std::vector<int>(6, 0), std::vector<int>(7, 0), std::vector<int>(3, 0)};
    EXPECT_EQ(first, window);
    EXPECT_EQ(firstHit, window);
    EXPECT_EQ(result, (Grid{{0, 0, 0}, {0, 0, 0, 0}, {}}));
    EXPECT_EQ(last, result);
    EXPECT_EQ(second, (Grid{{}, {}, {}}));
    EXPECT_EQ(slotCnt, (std::vector<int>{0, 0, 0}));

    // Without a last-spin buffer the mode keeps none: it is left as it was.
    last = {{1, 2}};
    SizeResultBuffers(reel, first, firstHit, result, second, slotCnt, nullptr);
    EXPECT_EQ(last, (Grid{{1, 2}}));
    EXPECT_EQ(first, window);
}

TEST(StageTables, SizeHeldCellsHoldsNothingOnTheReelsAsked) {
    ReelOption reel;
    reel.top = 1;
    reel.bottom = 1;
    reel.slotCnt = {30, 30, 30};
    reel.stripSlotCnt = {3, 2, 1};
    struct Row {
        std::size_t heldReels;
        Grid held;
    };
    const Row rows[] = {
        {3, {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1}}},
        {2, {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1}}},
        // More reels counted than the rule has: the extra ones stay empty.
        {5, {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1}, {}, {}}},
        {0, {}},
    };
    for (const Row& row : rows) {
        Grid held = {{0, 3, 11}, {0}};
        SizeHeldCells(reel, row.heldReels, held);
        EXPECT_EQ(held, row.held) << row.heldReels << " reels";
    }
}

struct BagHub {
    std::vector<int> boGenSel;
    std::vector<int> refill;
    int refills = 0;
    engine::SysRandom boRnd{42};
    void SetBoGenSel() {
        ++refills;
        boGenSel = refill;
    }
};

TEST(StageTables, TakeBoostLevelDrawsEachLevelOfTheBagOnceThenRefills) {
    BagHub h;
    h.refill = {0, 1, 1, 2};
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
        const auto level = TakeBoostLevel(h);
        ASSERT_TRUE(level);
        drawn.push_back(*level);
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(h.refills, 1);
    EXPECT_TRUE(TakeBoostLevel(h));
    EXPECT_EQ(h.refills, 2);
    EXPECT_EQ(h.boGenSel.size(), 3u);

    BagHub empty;
    EXPECT_FALSE(TakeBoostLevel(empty));
    EXPECT_EQ(empty.refills, 1);
}

} // namespace
} // namespace Tarvo::StageKernel
