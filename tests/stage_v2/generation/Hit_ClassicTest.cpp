/*
 * Checks two payline evaluators, Hit_Classic on three reels and Hit_ClassicOneSlotReel on nine
 * reels of one cell. Both are driven through the shared hub sd: a fixture writes the rules, a test
 * builds the evaluator and calls Init, and Score raises EvHt_Trace to fill payList and the list of
 * winning lines. EvHt_SaveResult then queues the highlights, which GetHighlightPlaySlot hands out
 * one step at a time. Rule changes a test needs are made before its evaluator is built.
 */
#include "stage_v2/generation/hit/Hit_Classic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/hit/Hit_ClassicOneSlotReel.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// Symbols: BAR1 1, BAR2 2, BAR3 3, SEVEN 7, WILD 8; groups 1, 2, 3, 7 and 20 ("any bar").
constexpr int BAR1 = 1, BAR2 = 2, BAR3 = 3, SEVEN = 7, WILD = 8;

class HitClassic : public testing::GenerationFixture {
protected:
    // Symbol ids and pay groups share one numbering, which is why there are 21 rows: group 20 has
    // a pay row, but no tested cell shows symbol 20. WILD substitutes by belonging to the groups
    // of the bars and the seven; wildId is not set here.
    HitClassic() {
        Rows groups(21, std::vector<int>{});
        groups[BAR1] = {1, 20};
        groups[BAR2] = {2, 20};
        groups[BAR3] = {3, 20};
        groups[SEVEN] = {7};
        groups[WILD] = {1, 2, 3, 7, 20};
        Rows pays(21, std::vector<int>{0, 0, 0, 0});
        pays[1] = {0, 0, 0, 10};
        pays[20] = {0, 0, 0, 5};
        // A seven pays 4 for the first reel alone, nothing for two and 50 for three.
        pays[7] = {0, 4, 0, 50};
        SetSymbols(groups, pays);
        SetReels(3, 1);
        SetLines({{0, 0, 0}});
        sd->betPerLine = 1;
    }
    void Score(std::vector<int> row) {
        SetGrid(Columns({row}));
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
};

TEST_F(HitClassic, GroupsNarrowReelByReelAndTheFirstPayingGroupPays) {
    Hit_Classic hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        std::vector<int> cells;
        // A group survives only while the next symbol has it too. BAR1, BAR2, BAR3 narrow {1, 20}
        // to {20}, which pays 5; BAR1, WILD, BAR1 keep {1, 20}, and group 1 comes first with 10.
        // For SEVEN, BAR1 nothing is left after one reel, so entry 1 pays 4. A reached of -1
        // stands for no win.
        int pay, reached;
    } cases[] = {
        {"mixed bars", {BAR1, BAR2, BAR3}, 5, 3},    {"bar wild bar", {BAR1, WILD, BAR1}, 10, 3},
        {"sevens", {SEVEN, WILD, SEVEN}, 50, 3},     {"seven broken", {SEVEN, BAR1, SEVEN}, 4, 1},
        {"bar broken", {BAR1, SEVEN, SEVEN}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(c.cells);
        EXPECT_EQ(sd->payList[0], c.pay);
        EXPECT_EQ(sd->TotalPay(), c.pay);
        if (c.reached < 0) EXPECT_TRUE(hit.hitLineIndex().empty());
        else EXPECT_EQ(hit.hitLineAmount(), std::vector<int>{c.reached});
    }
}

TEST_F(HitClassic, SpinStartHighlightsTheWholeWinningLine) {
    SetLines({{0, 0, 0}, {0, 0, 0}});
    Hit_Classic hit(*sd);
    hit.Init();
    // A leftover count, to show that saving a result starts the highlight steps again from 0.
    sd->effectPlayCount = 3;
    Score({SEVEN, BAR1, SEVEN});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_EQ(sd->effectPlayCount, 0);
    EXPECT_EQ(sd->effectLineQueue, (std::deque<int>{0, 1}));
    EXPECT_EQ(sd->effectLineAmountData, (std::deque<int>{1, 1}));
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    // Only reel 0 matched, as the amounts of 1 say, yet the cells of all three reels are listed.
    EXPECT_EQ(*sd->effectQueue[0], (Grid{{0}, {0}, {0}}));
    EXPECT_EQ(sd->allPlayData, (Grid{{0}, {0}, {0}}));
    Score({BAR1, SEVEN, SEVEN});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_TRUE(sd->effectQueue.empty());
    EXPECT_TRUE(sd->allPlayLineData.empty());
}

class HitOneSlot : public testing::GenerationFixture {
protected:
    HitOneSlot() {
        Rows groups(8, std::vector<int>{});
        for (int i = 0; i < 7; ++i) groups[static_cast<std::size_t>(i)] = {i};
        groups[7] = {6}; // symbol 7 has no pay row of its own and pays as group 6
        Rows pays(7, std::vector<int>{0, 0, 0, 0});
        pays[6] = {0, 0, 4, 9};
        SetSymbols(groups, pays);
        SetReels(9, 1);
        SetLines({{3, 4, 5}, {0}, {6, 7, 8}});
        sd->betPerLine = 2;
    }
    void Score(std::vector<int> cells) {
        SetGrid(Columns({cells}));
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
};

TEST_F(HitOneSlot, RunsOfIdenticalSymbolsAlongTheListedReelsPay) {
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        std::vector<int> cells; // reels 0 .. 8
        std::vector<int> pays;
    } cases[] = {
        {"three", {1, 0, 0, 6, 6, 6, 0, 0, 0}, {9, 0, 0}},
        {"two", {1, 0, 0, 6, 6, 2, 0, 0, 0}, {4, 0, 0}},
        {"broken", {1, 0, 0, 6, 2, 6, 0, 0, 0}, {0, 0, 0}},
        {"no own row", {1, 0, 0, 0, 0, 0, 7, 7, 7}, {0, 0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(c.cells);
        EXPECT_EQ(sd->payList, c.pays);
    }
    Score({1, 0, 0, 6, 6, 6, 7, 7, 7});
    EXPECT_EQ(sd->TotalPay(), 36);
    EXPECT_EQ(hit.hitLineAmount(), (std::vector<int>{3, 3}));
    // Paying symbol 7 through group 6 does not count as a failed lookup.
    EXPECT_TRUE(reports.empty());
}

TEST_F(HitOneSlot, AFailedPayLookupIsReportedAndTheOtherLinesStillScore) {
    sd->jsonRule_Symbol.symbols.push_back(SymbolRule{}); // symbol 8: no pay row, no group
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score({8, 0, 0, 6, 6, 6, 0, 0, 0});
    EXPECT_EQ(sd->payList, (std::vector<int>{9, 0, 0}));
    EXPECT_TRUE(Reported("jumbo checkpay error. hitcount 1, lineid 1, symbolid 8"));
}

TEST_F(HitOneSlot, SpinStartMarksRowZeroOfEveryReelOfAWinningLine) {
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score({1, 0, 0, 6, 6, 2, 0, 0, 0});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 1u);
    // The run covers reels 3 and 4, but reel 5 is marked too because the line lists it; the amount
    // below stays 2.
    EXPECT_EQ(*sd->effectQueue[0], (Grid{{}, {}, {}, {0}, {0}, {0}, {}, {}, {}}));
    EXPECT_EQ(sd->allPlayData, (Grid{{}, {}, {}, {0}, {0}, {0}, {}, {}, {}}));
    EXPECT_EQ(sd->effectLineAmountData, (std::deque<int>{2}));
    EXPECT_EQ(sd->pLastResultSymbol, sd->pResultSymbol);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(HitOneSlot, APerSymbolTraceScoresAgainOnTopOfTheLastWinsAndLeavesTheResultEmpty) {
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score({1, 0, 0, 6, 6, 6, 0, 0, 0});
    Grid result{{5}, {5}};
    Lib::IHit& any = hit;
    any.Trace(result, Columns({{1, 0, 0, 6, 6, 6, 0, 0, 0}}), 6);
    // The pay is set again, not added up, so it stays 9 while the line index list grows.
    EXPECT_EQ(sd->payList, (std::vector<int>{9, 0, 0}));
    EXPECT_EQ(hit.hitLineIndex(), (std::vector<int>{0, 0})); // the winning line, listed twice
    EXPECT_EQ(result, (Grid{{}, {}}));
}

TEST_F(HitClassic, APerSymbolTraceLeavesTheResultCleared) {
    Hit_Classic hit(*sd);
    hit.Init();
    Score({SEVEN, SEVEN, SEVEN});
    // Copied before the trace, because payList lives in the hub and the trace could change it.
    const std::vector<int> pays = sd->payList;
    Grid result{{0}, {0}, {0}};
    Lib::IHit& any = hit;
    any.Trace(result, Columns({{SEVEN, SEVEN, SEVEN}}), SEVEN);
    EXPECT_EQ(result, (Grid{{}, {}, {}}));
    EXPECT_EQ(sd->payList, pays);
}

TEST_F(HitClassic, TheHighlightHandOutStartsWithAllWinsThenEachLineAndStartsAgain) {
    SetLines({{0, 0, 0}, {0, 0, 0}});
    Hit_Classic hit(*sd);
    hit.Init();
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), nullptr);
    EXPECT_EQ(sd->effectPlayCount, 0) << "nothing queued: no step counted";
    Score({SEVEN, BAR1, SEVEN});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    EXPECT_EQ(hit.HitLineIndex(), (std::vector<int>{0, 1}));
    const Grid* line0 = sd->effectQueue[0];
    const Grid* line1 = sd->effectQueue[1];
    struct Step {
        const Grid* slot;
        // countAfter is the step counter after the call. Two queued lines and the combined step
        // make three steps, so it goes 1, 2 and back to 0.
        int line, countAfter;
    };
    const Step steps[] = {{&sd->allPlayData, -1, 1}, {line0, 0, 2}, {line1, 1, 0}, {&sd->allPlayData, 1, 1}};
    // A value no line has, to show that the combined step leaves currentPlayLine alone. On the
    // second round it therefore still reads 1, from the last line shown.
    sd->currentPlayLine = -1;
    for (const Step& s : steps) {
        EXPECT_EQ(hit.GetHighlightPlaySlot(true), s.slot);
        EXPECT_EQ(sd->currentPlayData, s.slot);
        EXPECT_EQ(sd->currentPlayLine, s.line);
        EXPECT_EQ(sd->effectPlayCount, s.countAfter);
    }
    // One grid for each payline, with an empty list for each reel, even though both lines won.
    EXPECT_EQ(hit.oldHitListPool(), std::vector<Grid>(2, Grid(3)));
}

TEST_F(HitOneSlot, APayRowTooShortForTheRunIsAFailedLookup) {
    // SetReels points payRule at payNS, so this shortens the row in use. A run of n needs entry n:
    // two still reads the last entry, 4, while three has none.
    sd->jsonRule_Pay.payNS.symbol[6].col = std::vector<int>{0, 0, 4}; // no entry for a run of three
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        std::vector<int> cells;
        std::vector<int> pays;
        bool reported;
    } cases[] = {
        {"run of three", {1, 0, 0, 6, 6, 6, 0, 0, 0}, {0, 0, 0}, true},
        {"run of two: the last entry", {1, 0, 0, 6, 6, 2, 0, 0, 0}, {4, 0, 0}, false},
        {"grouped symbol, run of three", {1, 0, 0, 0, 0, 0, 7, 7, 7}, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports pile up over the scores, so without this the second case would still see the
        // first one's.
        reports.clear();
        Score(c.cells);
        EXPECT_EQ(sd->payList, c.pays);
        EXPECT_EQ(!reports.empty(), c.reported);
    }
    reports.clear();
    Score({1, 0, 0, 6, 6, 6, 0, 0, 0});
    EXPECT_TRUE(Reported("jumbo checkpay error. hitcount 3, lineid 0, symbolid 6"));
    // The line whose lookup failed is not listed as a win.
    EXPECT_TRUE(hit.hitLineIndex().empty());
}

TEST_F(HitOneSlot, TheHighlightHandOutIsTheClassicOne) {
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score({1, 0, 0, 6, 6, 2, 7, 7, 7});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 2u);
    const Grid* line2 = sd->effectQueue[1];
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), &sd->allPlayData);
    (void)hit.GetHighlightPlaySlot(false);
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), line2);
    EXPECT_EQ(sd->currentPlayLine, 2);
    EXPECT_EQ(sd->effectPlayCount, 0);
    EXPECT_EQ(hit.HitLineIndex(), (std::vector<int>{0, 2}));
    // Sized by the three paylines, not by the two wins.
    EXPECT_EQ(hit.oldHitListPool().size(), 3u);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
