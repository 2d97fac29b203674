/*
 * Builds a 400 x 600 list under a canvas, lets the engine lay out its cells and compares the
 * resulting counts, anchors and positions with sums worked out by hand. Grid holds the engine, the
 * layout and the cells; a test first changes settings or cells, then calls Step, and only then
 * reads results. The expected values are padding, plus whole cell pitches, plus half a cell, so a
 * change to a number in the fixture must be carried into the tests.
 */
#include "engine/ui/GridLayoutGroup.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Grid {
    // Declared first, so the engine is running before the constructor body creates objects.
    Engine e;
    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> cells;

    explicit Grid(int n) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* list = GameObject::Create("List", canvas);
        auto* rt = EnsureRectTransform(list);
        rt->SetSizeDelta({400, 600});
        grid = list->AddComponent<GridLayoutGroup>();
        // With the spacing below, one pitch is 100 + 10 = 110 across and 50 + 20 = 70 down.
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        // 5 + 5 across and 8 + 8 down leave 390 x 584 of the list for cells.
        grid->padding = RectOffset{5, 5, 8, 8};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        for (int i = 0; i < n; ++i) {
            GameObject* cell = GameObject::Create("Cell", list);
            cell->AddComponent<Image>();
            // The cast relies on the Image added just before, which gives the cell a
            // RectTransform; the pointer is taken after that.
            cells.push_back(static_cast<RectTransform*>(cell->transform()));
        }
    }
};

TEST(GridLayoutGroup, SevenCellsInThreeColumnsFillThreeRowsFromTheUpperLeft) {
    Grid g(7);
    g.e.Step();
    EXPECT_EQ(g.grid->columnCount(), 3);
    EXPECT_EQ(g.grid->rowCount(), 3);
    for (int i = 0; i < 7; ++i) {
        const RectTransform* c = g.cells[static_cast<std::size_t>(i)];
        // Cell 5 has column 2 and row 1, so x is 5 + 220 + 50 = 275 and y is -(8 + 70 + 25) =
        // -103.
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        EXPECT_EQ(c->anchorMin(), (Vector2{0, 1})) << i;
        EXPECT_EQ(c->anchorMax(), (Vector2{0, 1})) << i;
        EXPECT_EQ(c->sizeDelta(), (Vector2{100, 50})) << i;
        // Centre pivots: left padding + columns, down from the top padding.
        EXPECT_FLOAT_EQ(c->anchoredPosition().x, 5 + 110 * col + 50) << i;
        // Negative because the anchors sit on the top edge and y grows upward.
        EXPECT_FLOAT_EQ(c->anchoredPosition().y, -(8 + 70 * row + 25)) << i;
    }
    // The content height a list needs: padding, three rows and two gaps.
    EXPECT_FLOAT_EQ(g.grid->preferredHeight(), 16 + 3 * 50 + 2 * 20);
    EXPECT_FLOAT_EQ(g.grid->preferredWidth(), 10 + 3 * 100 + 2 * 10);
}

TEST(GridLayoutGroup, InactiveChildrenTakeNoCellAndOthersMoveUp) {
    Grid g(7);
    g.cells[0]->gameObject()->SetActive(false);
    g.e.Step();
    EXPECT_EQ(g.grid->rowCount(), 2);
    EXPECT_FLOAT_EQ(g.cells[1]->anchoredPosition().x, 55); // first cell now
    // With cell 0 out, cell 4 is the fourth one placed, so it opens the second row.
    EXPECT_FLOAT_EQ(g.cells[4]->anchoredPosition().y, -(8 + 70 + 25));
    EXPECT_FLOAT_EQ(g.grid->preferredHeight(), 16 + 2 * 50 + 20);
}

TEST(GridLayoutGroup, CornerAxisAndAlignmentPlaceTheBlock) {
    struct Case {
        const char* what;
        void (*set)(GridLayoutGroup*);
        float x6, y6; // where cell 6 (the odd one out) lands
    };
    // Cell 6 is alone in the third row when rows fill first. Down the columns, three rows each, it
    // opens the third column instead. The whole block is 320 x 190, so centring adds 35 across and
    // 197 down, giving (90, -370).
    const Case cases[] = {
        {"upper left, rows first", [](GridLayoutGroup*) {}, 55, -(8 + 140 + 25)},
        {"upper right: columns count from the right",
         [](GridLayoutGroup* g) { g->startCorner = GridLayoutGroup::Corner::UpperRight; }, 5 + 220 + 50,
         -(8 + 140 + 25)},
        {"vertical axis: cells go down the column first",
         [](GridLayoutGroup* g) { g->startAxis = GridLayoutGroup::Axis::Vertical; }, 5 + 220 + 50, -(8 + 25)},
        {"middle centre: the block is centred in the rect",
         [](GridLayoutGroup* g) { g->childAlignment = TextAnchor::MiddleCenter; }, 5 + (390 - 320) * 0.5f + 50,
         -(8 + (584 - 190) * 0.5f + 140 + 25)},
    };
    for (const Case& c : cases) {
        Grid g(7);
        c.set(g.grid);
        g.e.Step();
        EXPECT_FLOAT_EQ(g.cells[6]->anchoredPosition().x, c.x6) << c.what;
        EXPECT_FLOAT_EQ(g.cells[6]->anchoredPosition().y, c.y6) << c.what;
    }
}

TEST(GridLayoutGroup, FlexibleAndFixedRowsCountTheirColumns) {
    Grid flexible(7);
    flexible.grid->constraint = GridLayoutGroup::Constraint::Flexible; // 400 - 10 + 10 fits 3 columns of 110
    flexible.e.Step();
    EXPECT_EQ(flexible.grid->columnCount(), 3);
    EXPECT_EQ(flexible.grid->rowCount(), 3);
    Grid rows(7);
    rows.grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    rows.grid->constraintCount = 2;
    rows.e.Step();
    // Seven cells over two rows round up to four columns. Rows still fill first, so cell 6 lands
    // in column 2 of row 1.
    EXPECT_EQ(rows.grid->columnCount(), 4);
    EXPECT_EQ(rows.grid->rowCount(), 2);
    EXPECT_FLOAT_EQ(rows.cells[6]->anchoredPosition().x, 5 + 220 + 50);
    EXPECT_FLOAT_EQ(rows.cells[6]->anchoredPosition().y, -(8 + 70 + 25));
}

} // namespace
} // namespace engine
