#include "stage_v2/generation/hit/HitAll2.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/generation/GenerationFixture.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// A 0, B 1 (shares A's pay group), W 3 (wild), S 4 (scatter), D 5, E 6.
constexpr int A = 0, B = 1, W = 3, S = 4, D = 5, E = 6;

class HitAll2Stage : public testing::GenerationFixture {
protected:
    HitAll2Stage() {
        SetSymbols({{0}, {0, 1}, {2}, {3}, {4}, {5}, {6}}, {{0, 0, 0, 2, 5, 20},
                                                            {0, 0, 0, 1, 3, 9},
                                                            {0, 0, 0, 0, 0, 0},
                                                            {0, 0, 0, 4, 8, 16},
                                                            {0},
                                                            {0, 0, 0, 0, 0, 0},
                                                            {0, 0, 0, 0, 0, 0}});
        sd->jsonRule_Symbol.wildId = {W};
        sd->jsonRule_Symbol.scatterId = S;
        SetReels(5, 3);
        sd->betPerLine = 1.5f;
    }
    void Score(const Grid& cells) {
        SetGrid(Columns(cells));
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
};

TEST_F(HitAll2Stage, TotalPayIsTheLastWinsPayTimesItsWays) {
    HitAll2 hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        Grid cells; // cells[row][reel]
        int total, records;
    } cases[] = {
        // One A on reel 0, two on reel 1, an A and a wild on reel 2, none on reel 3: 2 x (1 x 2 x 2).
        {"three reels", {{A, A, A, D, D}, {D, A, W, D, D}, {D, D, D, D, D}}, 8, 1},
        // On every reel the ways are the sum of the counts of all reels but the last: 20 x (1 + 2 + 1 + 1).
        {"every reel", {{A, A, A, A, A}, {D, A, D, D, A}, {D, D, D, D, D}}, 100, 1},
        {"run too short", {{A, A, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 0, 0},
        // B shares A's pay group, but this evaluator matches by equal id only.
        {"no pay groups", {{A, B, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 0, 0},
        {"only scatters lead", {{S, A, A, A, A}, {S, A, A, A, A}, {S, D, D, D, D}}, 0, 0},
        // Both win; the total keeps the later one (B on four reels: 3 x 1), not their sum 5.
        {"two wins", {{A, A, A, E, E}, {B, B, B, B, E}, {E, E, E, E, E}}, 3, 2},
        // A wild lead adopts the next reel's A: W, A, A makes 2 x 1 x 1 x 1.
        {"wild lead", {{W, A, A, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(c.cells);
        EXPECT_EQ(sd->TotalPay(), c.total);
        EXPECT_EQ(hit.HitCount(), c.records);
        for (int p : sd->payList) EXPECT_EQ(p, 0);
    }
}

TEST_F(HitAll2Stage, SpinStartQueuesEachWinAndMergesTheirCells) {
    HitAll2 hit(*sd);
    hit.Init();
    Score({{A, A, A, E, E}, {B, W, B, B, E}, {E, E, E, E, E}});
    ASSERT_EQ(hit.HitCount(), 2);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    EXPECT_EQ(*sd->effectQueue[0], (Grid{{0}, {0, 1}, {0}, {}, {}}));
    EXPECT_EQ(*sd->effectQueue[1], (Grid{{1}, {1}, {1}, {1}, {}}));
    // The wild on reel 1 serves both wins and is listed once.
    EXPECT_EQ(hit.HighlightAllList(), (Grid{{0, 1}, {0, 1}, {0, 1}, {1}, {}}));
    Score({{D, D, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}});
    EXPECT_EQ(hit.HitCount(), 0);
    EXPECT_EQ(hit.OldHitList().size(), 2u);
}

TEST_F(HitAll2Stage, APerSymbolTraceWalksTheSymbolOncePerRowOfTheFirstReel) {
    HitAll2 hit(*sd);
    hit.Init();
    Grid result{{7}};
    const Grid grid = Columns({{A, A, A, D, D}, {D, A, D, D, D}, {D, D, D, D, D}});
    Lib::IHit& any = hit;
    any.Trace(result, grid, A);
    EXPECT_EQ(hit.HitCount(), 3); // one identical record per row of reel 0
    EXPECT_EQ(*hit.HitList()[0], (Grid{{0}, {0, 1}, {0}, {}, {}}));
    EXPECT_EQ(result, (Grid{{7}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
