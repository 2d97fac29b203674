#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/CircularArray.h"
#include "stage_kernel/CircularList.h"

namespace Tarvo::StageKernel {
namespace {

// A cell of neither stage engine: the rings ask nothing more of it.
struct Cell : engine::Component {
    int Pre = -7, Next = -7;
};

class Circular : public ::testing::Test {
protected:
    std::vector<Cell*> Cells(int n) {
        std::vector<Cell*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(engine::GameObject::Create("C" + std::to_string(i))->AddComponent<Cell>());
        return out;
    }
    engine::Engine e;
};

TEST_F(Circular, AnArrayScrollsItsBottomRoundAndWrapsOneLapEitherWay) {
    CircularArray<Cell> ring(4, 3);
    EXPECT_EQ(ring.Count(), 4);
    const auto cells = Cells(4);
    ring.Init(0); // refilled from the start, its size kept
    for (Cell* c : cells) ring.Add(c);
    ring.Add(Cells(1)[0]); // full: not taken
    ASSERT_EQ(ring.Count(), 4);
    EXPECT_EQ(ring.GetSlot(-1), cells[3]);
    EXPECT_EQ(ring.GetSlot(4), cells[0]);
    EXPECT_EQ(ring.GetSlot(-5), nullptr);
    EXPECT_EQ(ring.GetSlot(8), nullptr);
    std::vector<int> bottoms;
    for (int i = 0; i < 5; ++i) {
        bottoms.push_back(ring.Bottom());
        ring.Move();
    }
    EXPECT_EQ(bottoms, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(ring.GetBottomSlot(), cells[1]);
}

TEST_F(Circular, AnArrayCellThatIsGoneReadsAsNull) {
    CircularArray<Cell> ring;
    ring.Init(2);
    ring.count = 0;
    const auto cells = Cells(2);
    ring.Add(cells[0]);
    ring.Add(cells[1]);
    e.Destroy(cells[0]->gameObject()); // gone at once, freed at the frame end
    EXPECT_EQ(ring.GetSlot(0), nullptr);
    EXPECT_EQ(ring.GetSlot(1), cells[1]);
}

TEST_F(Circular, AListLinksEachNewCellBetweenTheLastAndTheFirst) {
    CircularList<Cell> list(3);
    const auto cells = Cells(3);
    list.Add(cells[0]);
    EXPECT_EQ(cells[0]->Pre, 0);
    EXPECT_EQ(cells[0]->Next, 0);
    EXPECT_EQ(list.Top, 0);
    list.Add(cells[1]);
    list.Add(cells[2]);
    EXPECT_EQ(list.Top, 2);
    EXPECT_EQ(list.Bottom, 0);
    EXPECT_EQ((std::vector<int>{cells[0]->Pre, cells[1]->Pre, cells[2]->Pre}), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ((std::vector<int>{cells[0]->Next, cells[1]->Next, cells[2]->Next}), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(list.TopSlot(), cells[2]);
    EXPECT_EQ(list.BottomSlot(), cells[0]);
    EXPECT_EQ(list.TopNext(), 0);
    EXPECT_EQ(list.BottomPre(), 2);
    EXPECT_EQ(list.TopPreMoveCnt(2), 0);
    EXPECT_EQ(list.BottomNextMoveCnt(4), 1);
}

TEST_F(Circular, AListWalksTopAndBottomTogetherBothWays) {
    CircularList<Cell> list(4);
    const auto cells = Cells(4);
    for (Cell* c : cells) list.Add(c);
    list.TopBottomForwardMove(3);
    EXPECT_EQ(list.Top, 2);
    EXPECT_EQ(list.Bottom, 3);
    list.TopBottomBackwardMove(5);
    EXPECT_EQ(list.Top, 1);
    EXPECT_EQ(list.Bottom, 2);
    EXPECT_EQ(list.TopToBottom(2), -1);
    EXPECT_EQ(list.TopToBottom(1), 0);
    const auto& window = list.GetSlots(3, 0);
    ASSERT_EQ(window.size(), 3u);
    EXPECT_EQ(window[0].get(), cells[0]);
    EXPECT_EQ(window[1].get(), cells[3]);
    EXPECT_EQ(window[2].get(), cells[2]);
    EXPECT_TRUE(list.GetSlots(-2, 0).empty());
}

TEST_F(Circular, AnEmptyListHasNoCellsAndWalksToZero) {
    CircularList<Cell> list(-1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.retSlots.empty());
    EXPECT_EQ(list.GetSlot(0), nullptr);
    EXPECT_EQ(list.TopNextMoveCnt(3), 0);
    list.TopMove(2);
    EXPECT_EQ(list.Top, 2);
}

} // namespace
} // namespace Tarvo::StageKernel
