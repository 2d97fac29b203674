#include "stage_kernel/plots/PlotFrame.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/Array2D.h"
#include "engine/object/Ref.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotData.h"

namespace Tarvo::StageKernel {
namespace {

// The least a hub must hold for the plot frame: its tables by the game's names, nothing of either engine.
struct Cell : engine::Component {};
struct Game : engine::Component {};
using Row = PlotData<Cell, Game>;

struct Hub {
    using Grid = StageCore::Grid;
    Grid pLastResultSymbol;
    struct {
        std::vector<int> wildId, collectId;
    } jsonRule_Symbol;
    struct {
        std::vector<Lib::Array2D<int>> lineNS;
    } jsonRule_Line;
    std::vector<int> allPlayLineData;
    int reelCount = 0;
    std::map<int, Grid> resultCollect, resultCollectCurrent;
    std::map<int, std::vector<engine::Ref<Cell>>> resultCollectSlots;
};

struct Frame : PlotFrame<Row> {
    using PlotFrame<Row>::LineCheck;
};

Lib::Array2D<int> Line(std::vector<int> slots) {
    Lib::Array2D<int> line;
    line.col = std::move(slots);
    return line;
}

TEST(PlotFrame, LineCheckTakesTheFirstNonWildSymbolOfEachPlayedLineOnceOnAnyHub) {
    Hub hub;
    hub.jsonRule_Symbol.wildId = {9};
    // Reels down, rows across.
    hub.pLastResultSymbol = {{5, 9, 3}, {3, 9, 9}, {9, 4, 9}, {9, 9, 9}};
    hub.jsonRule_Line.lineNS = {
        Line({1, 1, 1, 1}), // wilds, then 4 on reel 2
        Line({0, 0, 0, 0}), // 5 heads the line: the 3 behind it is no hit
        Line({2, 2, 2, 2}), // 3 at once
        Line({2, 0, 1, 1}), // 3 again: kept once
        Line({1, 1, 0, 0}), // wilds only
        Line({2, 1, 1, 1}), // 3, but the line is not played
    };
    hub.allPlayLineData = {0, 1, 2, 3, 4, 7};
    Row row;
    row.collectSymbolId = {3, 4};
    row.collectHits = {8}; // last spin's
    row.hitSlots = {0};
    Frame::LineCheck(row, &hub);
    EXPECT_EQ(row.collectHits, (std::vector<int>{4, 3}));
    EXPECT_EQ(row.hitSlots, (std::vector<int>{1, 2}));

    Frame::LineCheck(row, static_cast<const Hub*>(nullptr));
    EXPECT_TRUE(row.collectHits.empty());
    EXPECT_TRUE(row.hitSlots.empty());
}

TEST(PlotFrame, CollectSymbolsJoinTheHubOnceAndKnownOnesKeepTheirLists) {
    Hub hub;
    hub.reelCount = 3;
    hub.resultCollect[2] = {{1}, {}, {0}};
    hub.jsonRule_Symbol.collectId = {2};
    RegisterCollectSymbols(&hub, {2, 6, 6});
    EXPECT_EQ(hub.resultCollect[2], (Hub::Grid{{1}, {}, {0}}));
    EXPECT_EQ(hub.resultCollect[6], Hub::Grid(3));
    EXPECT_EQ(hub.resultCollectCurrent[6], Hub::Grid(3));
    EXPECT_EQ(hub.resultCollectSlots.count(6), 1u);
    EXPECT_EQ(hub.jsonRule_Symbol.collectId, (std::vector<int>{2, 6}));
}

} // namespace
} // namespace Tarvo::StageKernel
