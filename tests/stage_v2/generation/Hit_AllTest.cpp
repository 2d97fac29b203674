/*
 * Checks how Hit_All scores a drawn window by ways, with no paylines, and what it leaves behind
 * for the win highlights. The fixture writes the stage rules into sd; a test then builds a Hit_All
 * on that hub and calls Init before anything is scored. Score fills the hit window and raises
 * EvHt_Trace, after which payList, hitList and TotalPay() hold the result. EvHt_SaveResult turns
 * that result into effectQueue and allPlayData, so it has to follow a Score. The later tests also
 * call Trace, CheckReverse and GetHighlightPlaySlot directly.
 */
#include "stage_v2/generation/hit/Hit_All.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/generation/GenerationFixture.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// A 0, B 1, W 3 (wild), S 4 (scatter), D 5, E 6.
constexpr int A = 0, B = 1, W = 3, S = 4, D = 5, E = 6;

class HitAll : public testing::GenerationFixture {
protected:
    HitAll() {
        // The index into a pay row is the number of reels in the run: A pays 2 for three reels, 5
        // for four and 20 for five. E's row has a single entry, and the run of five E in the "two
        // symbols" case still adds nothing to the total.
        SetSymbols({{0}, {1}, {2}, {3}, {4}, {5}, {6}}, {{0, 0, 0, 2, 5, 20},
                                                         {0, 0, 0, 1, 3, 9},
                                                         {0, 0, 0, 0, 0, 0},
                                                         {0, 0, 0, 4, 8, 16},
                                                         {0},
                                                         {0, 0, 0, 0, 0, 0},
                                                         {0}});
        sd->jsonRule_Symbol.wildId = {W};
        sd->jsonRule_Symbol.scatterId = S;
        SetReels(5, 3);
        // A fractional bet shows the rounding: pays of 2 and 3 make 5 x 1.5 = 7.5, and TotalPay()
        // gives 7.
        sd->betPerLine = 1.5f;
    }
    void Score(const Grid& cells) {
        SetGrid(Columns(cells));
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
};

TEST_F(HitAll, WaysPayTheRowCountsMultiplied) {
    Hit_All hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        Grid cells; // cells[row][reel]
        // payA and payB are taken before the bet, total after it. In "every reel" the counts 1, 2,
        // 1, 1, 2 make 4 ways, 4 x 20 = 80, and 80 x 1.5 = 120.
        int payA, payB, total;
    } cases[] = {
        // The documented example: counts 1, 2, 2 (one A and a wild on reel 2), none on reel 3.
        {"three reels", {{A, A, A, D, D}, {D, A, W, D, D}, {D, D, D, D, D}}, 8, 0, 12},
        {"every reel", {{A, A, A, A, A}, {D, A, D, D, A}, {D, D, D, D, D}}, 80, 0, 120},
        {"run too short", {{A, A, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}}, 0, 0, 0},
        {"only scatters lead", {{S, A, A, A, A}, {S, A, A, A, A}, {S, D, D, D, D}}, 0, 0, 0},
        {"two symbols", {{A, A, A, E, E}, {B, B, B, B, E}, {E, E, E, E, E}}, 2, 3, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(c.cells);
        EXPECT_EQ(sd->payList[A], c.payA);
        EXPECT_EQ(sd->payList[B], c.payB);
        EXPECT_EQ(sd->TotalPay(), c.total);
    }
}

TEST_F(HitAll, ASymbolOnTwoRowsOfTheFirstReelIsWalkedOnce) {
    Hit_All hit(*sd);
    hit.Init();
    Score({{A, A, A, D, D}, {A, D, D, D, D}, {D, D, D, D, D}});
    // 2 x 1 x 1 ways at 2. Both rows of reel 0 go into one record; a walk per row would leave two
    // equal ones.
    EXPECT_EQ(sd->payList[A], 4);
    ASSERT_EQ(sd->hitList.size(), 1u);
    EXPECT_EQ(*sd->hitList[0], (Grid{{0, 1}, {0}, {0}, {}, {}}));
}

TEST_F(HitAll, AWildLeadAdoptsTheSymbolsAfterIt) {
    Hit_All hit(*sd);
    hit.Init();
    Score({{W, A, A, B, D}, {D, B, D, D, D}, {D, D, D, D, D}});
    // W on reel 0 adopts A (reels 0 to 2) and B (reel 0, 1 and the B on reel 3 breaks at reel 2).
    EXPECT_EQ(sd->payList[A], 2);
    EXPECT_EQ(sd->payList[B], 0);
    EXPECT_EQ(sd->payList[W], 0);
}

TEST_F(HitAll, SpinStartQueuesEachWinAndGathersTheirCells) {
    Hit_All hit(*sd);
    hit.Init();
    Score({{A, A, A, E, E}, {B, B, B, B, E}, {E, E, E, E, E}});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    EXPECT_EQ(*sd->effectQueue[0], (Grid{{0}, {0}, {0}, {}, {}}));
    EXPECT_EQ(*sd->effectQueue[1], (Grid{{1}, {1}, {1}, {1}, {}}));
    // A's run ends at reel 2, so reel 3 lists only B's row.
    EXPECT_EQ(sd->allPlayData, (Grid{{0, 1}, {0, 1}, {0, 1}, {1}, {}}));
    EXPECT_EQ(sd->payListCurrent, sd->payList);
    EXPECT_TRUE(sd->effectLineQueue.empty());
    // The copies stay while the next draw is scored.
    Score({{D, D, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}});
    EXPECT_TRUE(sd->hitList.empty());
    EXPECT_EQ(sd->oldHitList.size(), 2u);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(HitAll, APerSymbolTraceWalksTheSymbolsGroupOncePerRowOfTheFirstReel) {
    Hit_All hit(*sd);
    hit.Init();
    Grid result{{7}, {7}};
    const Grid grid = Columns({{A, A, A, D, D}, {D, A, W, D, D}, {D, D, D, D, D}});
    Lib::IHit& any = hit;
    any.Trace(result, grid, A);
    EXPECT_EQ(result, (Grid{{}, {}}));
    // Three walks of 1 x 2 x 2 ways at 2 leave 8, not 24: a repeated walk sets the pay again and
    // does not add to it.
    EXPECT_EQ(sd->payList[A], 8);
    ASSERT_EQ(sd->hitList.size(), 3u); // the same record, once per row of reel 0
    EXPECT_EQ(*sd->hitList[0], (Grid{{0}, {0, 1}, {0, 1}, {}, {}}));
    // A symbol without groups walks nothing.
    sd->jsonRule_Symbol.symbols[static_cast<std::size_t>(D)].extraId.clear();
    // D stands on reel 0, so it is the empty group list that stops the walk. The three records of
    // the trace above are gone as well.
    Hit_All plain(*sd);
    plain.Init();
    plain.Trace(result, grid, D);
    EXPECT_TRUE(sd->hitList.empty());
}

TEST_F(HitAll, TheRightToLeftCheckListsTheLastReelAndPaysTheFullRun) {
    Hit_All hit(*sd);
    hit.Init();
    const Grid slots = Columns({{E, E, E, E, A}, {E, E, E, E, E}, {E, E, E, E, A}});
    Grid result{{9}, {9}, {9}, {9}, {9}};
    hit.CheckReverse(slots, A, result);
    EXPECT_EQ(result, (Grid{{}, {}, {}, {}, {0, 2}}));
    // Entry 5 of A's row, taken once although the last reel holds A on two rows and the other
    // reels hold none.
    EXPECT_EQ(sd->payList[A], 20);
    // A symbol the last reel lacks lists nothing and pays nothing.
    hit.CheckReverse(slots, B, result);
    EXPECT_EQ(result, Grid(5));
    EXPECT_EQ(sd->payList[B], 0);
}

TEST_F(HitAll, TheHighlightHandOutGivesAllWinsOrTurnsToTheNextRecord) {
    Hit_All hit(*sd);
    hit.Init();
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), nullptr);
    Score({{A, A, A, E, E}, {B, B, B, B, E}, {E, E, E, E, E}});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    // Taken before the hand-out, so the checks below do not depend on the order the queue has
    // afterwards.
    const Grid* first = sd->effectQueue[0];
    const Grid* second = sd->effectQueue[1];
    EXPECT_EQ(hit.GetHighlightPlaySlot(true), &sd->allPlayData);
    // Asking for all wins did not use up a turn: the single records still start with the first.
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), first);
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), second);
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), first);
    EXPECT_TRUE(hit.HitLineIndex().empty()) << "all ways: no paylines";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
