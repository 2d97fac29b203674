#include "stage_kernel/ReelDraw.h"

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace Tarvo::StageKernel {
namespace {

using Grid = ReelDraw::Grid;

// A draw bound to `weights` per reel (urns full), its strip list each reel's symbols written out by weight.
struct Fixture {
    engine::SysRandom rng{77};
    ReelDraw draw{GenRandom{&rng, nullptr, [] { return 5; }}};
    explicit Fixture(const std::vector<IntRow>& weights) {
        Bind(weights);
        draw.pGenDivFirst = std::make_shared<IntRow>(weights.size(), 0);
        draw.pGenSymbolListFirst = std::make_shared<std::vector<IntRow>>(weights.size());
        draw.RefillUrns();
    }
    // Binds new tables, as a table switch does; the live urns stay as they are.
    void Bind(const std::vector<IntRow>& weights) {
        auto table = std::make_shared<std::vector<IntRow>>(weights);
        auto full = std::make_shared<IntRow>();
        auto bags = std::make_shared<std::vector<IntRow>>();
        for (const IntRow& w : weights) {
            full->push_back(GenTables::Total(w));
            bags->push_back(GenTables::Expand(w));
        }
        draw.Bind(full, std::make_shared<IntRow>(*full), bags, table);
    }
    void CellByCell(Grid& win, Grid& hit, const std::vector<bool>& locked, const Grid* held = nullptr) {
        draw.DrawWindows(
            win, hit, locked, static_cast<int>(win.size()), held, [this](int r) { return draw.First(r).symbol; },
            [](int, int, int) {});
    }
};

const std::vector<IntRow> kWeights{{5, 0, 3, 2}, {1, 1, 1, 1, 1, 1}, {2, 7}};

TEST(ReelDraw, TheBatchedWindowDrawGivesWhatTheCellByCellDrawGives) {
    // Windows of 4 cells on urns of 10, 6 and 9: several refills within the run, each at its own time.
    Fixture batched(kWeights), cells(kWeights);
    Grid winA(3, std::vector<int>(4)), hitA = winA, winB = winA, hitB = winA;
    const std::vector<bool> locked(3, false);
    for (int spin = 0; spin < 40; ++spin) {
        int rngNo = -7;
        ASSERT_TRUE(batched.draw.DrawWindowsAtOnce(winA, hitA, locked, 3, rngNo));
        cells.CellByCell(winB, hitB, locked);
        ASSERT_EQ(winA, winB) << "spin " << spin;
        ASSERT_EQ(hitA, winA);
        EXPECT_EQ(rngNo, winA[2][3]);
        ASSERT_EQ(*batched.draw.pGenDivFirst, *cells.draw.pGenDivFirst);
        ASSERT_EQ(*batched.draw.pGenSymbolListFirst, *cells.draw.pGenSymbolListFirst);
    }
    EXPECT_EQ(batched.rng.Next(), cells.rng.Next()); // the same number of values taken
}

// Urns all of one length take that length's walk; a pass that refills an urn from a table of another
// length walks it by its new length, as the cell-by-cell draw does.
TEST(ReelDraw, UrnsOfOneLengthGiveWhatTheCellByCellDrawGives) {
    struct Case {
        const char* what;
        std::vector<IntRow> weights;
        IntRow liveUrn1; // reel 1's urn before the first pass ({}: full)
    };
    const Case cases[] = {
        {"every urn and table of 4", {{5, 0, 3, 2}, {1, 1, 1, 1}, {2, 7, 1, 1}}, {}},
        {"urns that several passes in a row leave unrefilled", {{9, 9, 9, 9}, {8, 0, 8, 8}, {1, 7, 7, 7}}, {}},
        {"reel 1 refilled from a table of 3", {{5, 0, 3, 2}, {2, 2, 2}, {2, 7, 1, 1}}, {1, 1, 0, 0}},
        {"reel 1 refilled to a table of 6", {{5, 0, 3, 2}, {0, 1, 0, 0, 1, 2}, {2, 7, 1, 1}}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Fixture batched(c.weights), cells(c.weights);
        for (Fixture* f : {&batched, &cells})
            if (!c.liveUrn1.empty()) {
                (*f->draw.pGenSymbolListFirst)[1] = c.liveUrn1;
                (*f->draw.pGenDivFirst)[1] = std::accumulate(c.liveUrn1.begin(), c.liveUrn1.end(), 0);
            }
        Grid winA(3, std::vector<int>(4)), hitA = winA, winB = winA, hitB = winA;
        const std::vector<bool> locked(3, false);
        for (int spin = 0; spin < 30; ++spin) {
            int rngNo = -7;
            ASSERT_TRUE(batched.draw.DrawWindowsAtOnce(winA, hitA, locked, 3, rngNo)) << c.what << ", spin " << spin;
            cells.CellByCell(winB, hitB, locked);
            ASSERT_EQ(winA, winB) << c.what << ", spin " << spin;
            ASSERT_EQ(hitA, winA) << c.what << ", spin " << spin;
            EXPECT_EQ(rngNo, winA[2][3]) << c.what << ", spin " << spin;
            ASSERT_EQ(*batched.draw.pGenDivFirst, *cells.draw.pGenDivFirst) << c.what << ", spin " << spin;
            ASSERT_EQ(*batched.draw.pGenSymbolListFirst, *cells.draw.pGenSymbolListFirst) << c.what;
        }
        EXPECT_EQ(batched.rng.Next(), cells.rng.Next()) << c.what;
    }
}

// From full urns at every draw: the batched draw fills each urn as it checks it and leaves a locked
// reel's urn full too, exactly as a refill of every urn and the cell-by-cell draw; an urn the window
// empties (reel 1: 3 draws for 4 cells) refills mid-window as the cell-by-cell draw refills it.
TEST(ReelDraw, TheBatchedDrawFromFullUrnsGivesWhatRefillAndCellByCellGive) {
    const std::vector<IntRow> weights{{5, 0, 3, 2}, {1, 1, 1}, {2, 7}};
    Fixture batched(weights), cells(weights);
    Grid winA(3, std::vector<int>(4)), hitA = winA, winB = winA, hitB = winA;
    for (int spin = 0; spin < 40; ++spin) {
        const std::vector<bool> locked{false, spin % 3 == 0, false};
        int rngNo = -7;
        ASSERT_TRUE(batched.draw.DrawWindowsAtOnce(winA, hitA, locked, 3, rngNo, true));
        cells.draw.RefillUrns();
        cells.CellByCell(winB, hitB, locked);
        ASSERT_EQ(winA, winB) << "spin " << spin;
        ASSERT_EQ(*batched.draw.pGenDivFirst, *cells.draw.pGenDivFirst) << "spin " << spin;
        ASSERT_EQ(*batched.draw.pGenSymbolListFirst, *cells.draw.pGenSymbolListFirst) << "spin " << spin;
    }
    EXPECT_EQ(batched.rng.Next(), cells.rng.Next());
}

// Each pass takes its urns' length from the tables bound when it draws: after a switch to tables of
// another length, the batched draw gives what the cell-by-cell draw gives after the same switch, from
// full urns (refilled to the new length at once) and from urns that keep their counts (each takes the
// new length at its next refill, mid-window or not).
TEST(ReelDraw, ADrawAfterATableSwitchToAnotherLengthGivesWhatTheCellByCellDrawGives) {
    const std::vector<IntRow> four{{5, 0, 3, 2}, {1, 1, 1, 1}, {2, 7, 1, 1}};
    const std::vector<IntRow> three{{2, 2, 2}, {1, 4, 1}, {3, 0, 3}};
    const std::vector<IntRow> six{{0, 1, 0, 0, 1, 2}, {1, 1, 1, 1, 1, 1}, {6, 0, 0, 0, 0, 1}};
    const std::vector<IntRow>* switches[] = {&four, &three, &six, &four};
    for (bool fromFull : {false, true}) {
        Fixture batched(four), cells(four);
        Grid winA(3, std::vector<int>(3)), hitA = winA, winB = winA, hitB = winA;
        const std::vector<bool> locked(3, false);
        int spin = 0;
        for (const auto* tables : switches) {
            batched.Bind(*tables);
            cells.Bind(*tables);
            for (int k = 0; k < 12; ++k, ++spin) {
                SCOPED_TRACE(std::string(fromFull ? "from full, " : "") + "spin " + std::to_string(spin));
                int rngNo = -7;
                ASSERT_TRUE(batched.draw.DrawWindowsAtOnce(winA, hitA, locked, 3, rngNo, fromFull));
                if (fromFull) cells.draw.RefillUrns();
                cells.CellByCell(winB, hitB, locked);
                ASSERT_EQ(winA, winB);
                ASSERT_EQ(hitA, winA);
                EXPECT_EQ(rngNo, winA[2][2]);
                ASSERT_EQ(*batched.draw.pGenDivFirst, *cells.draw.pGenDivFirst);
                ASSERT_EQ(*batched.draw.pGenSymbolListFirst, *cells.draw.pGenSymbolListFirst);
            }
        }
        EXPECT_EQ(batched.rng.Next(), cells.rng.Next());
    }
}

// A batched draw from full urns that leaves the window to the cell-by-cell draw still fills every urn.
TEST(ReelDraw, ABatchedDrawFromFullUrnsThatDeclinesStillFillsEveryUrn) {
    Fixture f(kWeights);
    (*f.draw.pGenSymbolListFirst)[1] = {0, 0, 0, 0, 0, -1}; // a negative count: left to the cell draw
    (*f.draw.pGenDivFirst)[0] = 0;
    (*f.draw.pGenSymbolListFirst)[0] = {0, 0, 0, 0};
    Grid win(3, std::vector<int>(4, 9)), hit = win;
    int rngNo = -7;
    f.draw.pGenSymbolListRef = std::make_shared<std::vector<IntRow>>(
        std::vector<IntRow>{{5, 0, 3, 2}, {1, 1, 1, 1, 1, -1}, {2, 7}});
    EXPECT_FALSE(f.draw.DrawWindowsAtOnce(win, hit, std::vector<bool>(3, false), 3, rngNo, true));
    EXPECT_EQ(win, Grid(3, std::vector<int>(4, 9)));
    EXPECT_EQ((*f.draw.pGenDivFirst)[0], 10);
    EXPECT_EQ((*f.draw.pGenSymbolListFirst)[0], (IntRow{5, 0, 3, 2}));
    EXPECT_EQ((*f.draw.pGenSymbolListFirst)[2], (IntRow{2, 7}));
}

TEST(ReelDraw, TheBatchedDrawLeavesAnUrnOutOfStepToTheCellByCellDraw) {
    Fixture f(kWeights);
    Grid win(3, std::vector<int>(4, 9)), hit = win;
    (*f.draw.pGenDivFirst)[1] = 4; // its counts hold 6
    int rngNo = -7;
    const engine::SysRandom before = f.rng;
    EXPECT_FALSE(f.draw.DrawWindowsAtOnce(win, hit, std::vector<bool>(3, false), 3, rngNo));
    EXPECT_EQ(win, Grid(3, std::vector<int>(4, 9)));
    EXPECT_EQ(rngNo, -7);
    engine::SysRandom same = before;
    EXPECT_EQ(f.rng.Next(), same.Next()); // nothing drawn
}

TEST(ReelDraw, ALockedReelKeepsItsWindowAndAHeldCellItsSymbol) {
    Fixture f(kWeights);
    Grid win{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, hit = win;
    const Grid held{{}, {-1, 4, -1}, {}};
    int calls = 0;
    f.draw.DrawWindows(
        win, hit, {true, false, false}, 3, &held,
        [&](int r) {
            ++calls;
            return f.draw.First(r).symbol;
        },
        [](int, int, int) {});
    EXPECT_EQ(win[0], (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(win[1][1], 4);
    EXPECT_EQ(hit[1][1], 4);
    EXPECT_EQ(calls, 5); // reel 1 draws two cells, reel 2 three
    EXPECT_EQ((*f.draw.pGenDivFirst)[1], 6 - 2);
}

TEST(ReelDraw, AStripIsItsScrollCellsFromTheWindowDownThenTheWindow) {
    Fixture drawn(kWeights), oneByOne(kWeights);
    const Grid windows{{0, 2, 3}, {5, 4, 3}, {1, 1, 0}};
    Grid strips(3);
    int rngNo = -1;
    drawn.draw.DrawStrips(strips, windows, {7, 3, 2}, 3, false, rngNo, [](int, int, int) {});
    // Reel 0: 4 scroll cells, drawn from cell 3 down; reel 1 only its window; reel 2 no shorter than it.
    ASSERT_EQ(strips[0].size(), 7u);
    std::vector<int> expected(4);
    for (int k = 3; k >= 0; --k) expected[static_cast<std::size_t>(k)] = oneByOne.draw.Second(0);
    EXPECT_EQ(std::vector<int>(strips[0].begin(), strips[0].begin() + 4), expected);
    EXPECT_EQ(std::vector<int>(strips[0].begin() + 4, strips[0].end()), windows[0]);
    EXPECT_EQ(strips[1], windows[1]);
    EXPECT_EQ(strips[2], windows[2]);
    EXPECT_EQ(rngNo, strips[0][0]);
    EXPECT_EQ(drawn.rng.Next(), oneByOne.rng.Next());
}

TEST(ReelDraw, SkippingTheStripsMovesTheStreamAsDrawingThemWould) {
    Fixture drawn(kWeights), skipped(kWeights);
    const Grid windows{{0, 2}, {5, 4}, {1, 1}};
    const std::vector<int> slots{6, 2, 5};
    (*drawn.draw.pDivSecond)[2] = 0; // a reel without a strip list draws nothing
    (*skipped.draw.pDivSecond)[2] = 0;
    Grid strips(3);
    int rngNo = 0;
    drawn.draw.DrawStrips(strips, windows, slots, 3, false, rngNo, [](int, int, int) {});
    EXPECT_EQ(std::vector<int>(strips[2].begin(), strips[2].begin() + 3), (std::vector<int>{0, 0, 0}));
    skipped.draw.SkipStrips(windows, slots, 3);
    EXPECT_EQ(drawn.rng.Next(), skipped.rng.Next());
}

// The same draw with its strips left pending: the stream, the windows and rngNo move as the eager draw's.
TEST(ReelDraw, PendingStripCellsComeOutAsTheEagerDrawMadeThemWhenRead) {
    struct Step {
        const char* what;
        std::vector<int> slots;
        bool rebind; // a new strip list bound after the draw, before anything reads it
    };
    const Step steps[] = {
        {"first strips", {7, 3, 6}, false},
        {"drawn again as long: the pending cells are dropped", {7, 3, 6}, false},
        {"drawn again shorter: the cells past the new ones stay as they were due", {4, 3, 3}, false},
        {"drawn again longer", {9, 5, 6}, true},
    };
    Fixture eager(kWeights), late(kWeights);
    PendingStrips pending;
    late.draw.pending = &pending;
    const Grid windows{{0, 2, 3}, {5, 4}, {1, 1, 0}};
    Grid eagerStrips(3, std::vector<int>(9, -5)), lateStrips = eagerStrips;
    for (const Step& step : steps) {
        int eagerNo = -1, lateNo = -1;
        eager.draw.DrawStrips(eagerStrips, windows, step.slots, 3, false, eagerNo, [](int, int, int) {});
        late.draw.DrawStrips(lateStrips, windows, step.slots, 3, false, lateNo, [](int, int, int) {});
        EXPECT_FALSE(pending.Empty()) << step.what;
        EXPECT_EQ(lateNo, eagerNo) << step.what;
        EXPECT_EQ(late.rng.Next(), eager.rng.Next()) << step.what; // a later draw's value, the same in both
        if (step.rebind) {
            auto other = std::make_shared<std::vector<IntRow>>(3, IntRow(10, 1));
            late.draw.pSymbolListSecond = other;
            eager.draw.pSymbolListSecond = other;
        }
    }
    EXPECT_NE(lateStrips, eagerStrips); // the last cells are not drawn yet
    pending.Draw(lateStrips);
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(lateStrips, eagerStrips);
}

// A pass left pending, on several seeds, with a reel that has no strip list at the end or in the middle: rngNo
// is the eager draw's, and the cells read later are the eager draw's though the stream went on, was saved,
// moved further and put back in between.
TEST(ReelDraw, PendingStripsMatchTheEagerDrawOnEverySeedAfterTheStreamMovesOnAndIsRestored) {
    struct Case {
        std::int32_t seed;
        int noList; // the reel whose strip list is cut to nothing (-1: none)
    };
    const Case cases[] = {{1, -1}, {77, 2}, {20261227, 1}, {-5, 0}};
    const Grid windows{{0, 2, 3}, {5, 4}, {1, 1, 0}};
    const std::vector<int> slots{8, 2, 7}; // reel 1 has no scroll cells
    for (const Case& c : cases) {
        Fixture eager(kWeights), late(kWeights);
        eager.rng = engine::SysRandom(c.seed);
        late.rng = eager.rng;
        // No symbol 0 on any list: a cell of 0 is one no list gave.
        const auto lists = std::make_shared<std::vector<IntRow>>(std::vector<IntRow>{{3, 4, 5}, {6, 7}, {1, 2, 3, 4}});
        eager.draw.pSymbolListSecond = late.draw.pSymbolListSecond = lists;
        *eager.draw.pDivSecond = *late.draw.pDivSecond = {3, 2, 4};
        if (c.noList >= 0) {
            (*eager.draw.pDivSecond)[static_cast<std::size_t>(c.noList)] = 0;
            (*late.draw.pDivSecond)[static_cast<std::size_t>(c.noList)] = 0;
        }
        PendingStrips pending;
        late.draw.pending = &pending;
        Grid eagerStrips(3), lateStrips(3);
        int eagerNo = -1, lateNo = -1;
        eager.draw.DrawStrips(eagerStrips, windows, slots, 3, false, eagerNo, [](int, int, int) {});
        late.draw.DrawStrips(lateStrips, windows, slots, 3, false, lateNo, [](int, int, int) {});
        EXPECT_EQ(lateNo, eagerNo) << "seed " << c.seed;
        EXPECT_EQ(c.noList == 2 ? 0 : eagerStrips[2][0], eagerNo) << "seed " << c.seed;
        // The next spin's windows come from the same stream, which is then saved, moved on and restored.
        Grid win(3, std::vector<int>(3)), hit = win;
        int winNo = 0;
        ASSERT_TRUE(late.draw.DrawWindowsAtOnce(win, hit, std::vector<bool>(3, false), 3, winNo));
        const engine::SysRandom saved = late.rng;
        (void)late.rng.Next();
        late.rng.Skip(40);
        late.rng = saved;
        ASSERT_FALSE(pending.Empty()) << "seed " << c.seed;
        pending.Draw(lateStrips);
        EXPECT_EQ(lateStrips, eagerStrips) << "seed " << c.seed;
    }
}

// Passes left pending one after another, each read at once, later or never, while the reels' scroll
// lengths and strip lists change between them: a reel losing its list or its scroll cells, one drawn
// again shorter or longer, a fourth reel appearing. Every strip, every rngNo and the stream's next value
// stay the eager draw's.
TEST(ReelDraw, PendingStripsReadAtAnyTimeMatchTheEagerDrawAcrossChangingPasses) {
    struct Pass {
        const char* what;
        int reels;
        std::vector<int> slots, divs;
        bool read;       // the strips are read right after this pass
        bool otherLists; // drawn from lists of the same lengths bound just before
    };
    const Pass passes[] = {
        {"first", 3, {7, 5, 6}, {3, 2, 4}, false, false},
        {"reel 1 loses its list", 3, {7, 5, 6}, {3, 0, 4}, false, false},
        {"reel 0 drawn again shorter, reel 2 without scroll cells", 3, {4, 5, 3}, {3, 2, 4}, true, false},
        {"a fourth reel, reel 0 longer", 4, {9, 5, 6, 8}, {3, 2, 4, 1}, false, false},
        {"the same pass from other lists", 4, {9, 5, 6, 8}, {3, 2, 4, 1}, false, true},
        {"the last reel without a list", 4, {9, 5, 6, 8}, {3, 2, 4, 0}, false, false},
        {"the same pass again", 4, {9, 5, 6, 8}, {3, 2, 4, 0}, true, false},
        {"every reel as long as its window", 4, {3, 2, 3, 1}, {3, 2, 4, 1}, false, false},
    };
    Fixture eager(kWeights), late(kWeights);
    const auto lists = std::make_shared<std::vector<IntRow>>(std::vector<IntRow>{{3, 4, 5}, {6, 7}, {1, 2, 3, 4}, {8}});
    const auto others = std::make_shared<std::vector<IntRow>>(
        std::vector<IntRow>{{13, 14, 15}, {16, 17}, {11, 12, 13, 14}, {18}});
    eager.draw.pSymbolListSecond = late.draw.pSymbolListSecond = lists;
    PendingStrips pending;
    late.draw.pending = &pending;
    const Grid windows{{0, 2, 3}, {5, 4}, {1, 1, 0}, {9}};
    Grid eagerStrips(4, std::vector<int>(2, -5)), lateStrips = eagerStrips;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.what);
        *eager.draw.pDivSecond = *late.draw.pDivSecond = p.divs;
        if (p.otherLists) eager.draw.pSymbolListSecond = late.draw.pSymbolListSecond = others;
        int eagerNo = -1, lateNo = -1; // a pass without scroll cells leaves it
        eager.draw.DrawStrips(eagerStrips, windows, p.slots, p.reels, false, eagerNo, [](int, int, int) {});
        late.draw.DrawStrips(lateStrips, windows, p.slots, p.reels, false, lateNo, [](int, int, int) {});
        EXPECT_EQ(lateNo, eagerNo);
        EXPECT_EQ(late.rng.Next(), eager.rng.Next());
        if (p.read) {
            pending.Draw(lateStrips);
            EXPECT_EQ(lateStrips, eagerStrips);
        }
    }
    pending.Draw(lateStrips);
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(lateStrips, eagerStrips);
}

// Urn sizes met in any order: each new size past the table's end grows it, a smaller one reads it, and
// every one gives the exact remainder, at the top of the stream's range as at its bottom.
TEST(ReelDraw, TheReciprocalOfEveryUrnSizeGivesTheExactRemainderWhateverTheOrderMet) {
    Fixture f(kWeights);
    const int sizes[] = {5, 1, 64, 2, 63, 65, 1000, 3};
    const int values[] = {0, 1, 999, 1000, 1001, 0x7FFFFFFD};
    for (int d : sizes) {
        const std::uint64_t reciprocal = f.draw.Reciprocal(d);
        EXPECT_EQ(reciprocal, Remainder::ReciprocalOf(d)) << "size " << d;
        for (int x : values) EXPECT_EQ(Remainder::Of(x, d, reciprocal), x % d) << "size " << d << ", value " << x;
    }
}

// Reels left pending out of order, a later reel first and then one past every reel before: each reel's
// cells come out from its own stream position and list, from the window down, and reels never added
// keep their cells.
TEST(ReelDraw, PendingStripsAddedOutOfReelOrderEachComeOutFromTheirOwnStreamPosition) {
    struct Due {
        int reel, cells, div; // drawn from the stream seeded 40 + reel
    };
    const Due dues[] = {{4, 3, 3}, {1, 2, 2}, {6, 4, 4}};
    const auto lists = std::make_shared<std::vector<IntRow>>(7, IntRow{11, 12, 13, 14});
    (*lists)[1] = {21, 22};
    PendingStrips pending;
    for (const Due& d : dues)
        pending.Add(d.reel, engine::SysRandom(40 + d.reel), lists, d.div, Remainder::ReciprocalOf(d.div), d.cells);
    Grid strips(7, std::vector<int>(5, -1));
    Grid expected = strips;
    for (const Due& d : dues) {
        engine::SysRandom at(40 + d.reel);
        const auto& list = (*lists)[static_cast<std::size_t>(d.reel)];
        for (int k = d.cells - 1; k >= 0; --k)
            expected[static_cast<std::size_t>(d.reel)][static_cast<std::size_t>(k)] =
                list[static_cast<std::size_t>(at.Next() % d.div)];
    }
    ASSERT_FALSE(pending.Empty());
    pending.Draw(strips);
    EXPECT_TRUE(pending.Empty());
    EXPECT_EQ(strips, expected);
}

// A table whose draws differ from the total it states is reported once at each refill, whichever way the
// urn is filled: in place or afresh, and in the batched pass of every reel or of any reels.
TEST(ReelDraw, ARefillFromATableOutOfStepWithItsTotalIsReported) {
    const std::vector<IntRow> sameLength{{5, 0, 3, 2}, {1, 1, 1, 1}, {2, 7, 1, 1}};
    struct Case {
        const char* what;
        const std::vector<IntRow>* weights;
        void (*refill)(ReelDraw&);
    };
    const auto batched = [](ReelDraw& d) {
        Grid win(3, std::vector<int>(4, 0)), hit = win;
        int rngNo = 0;
        (void)d.DrawWindowsAtOnce(win, hit, std::vector<bool>(3, false), 3, rngNo, true);
    };
    const Case cases[] = {
        {"in place", &kWeights, [](ReelDraw& d) { d.RefillUrns(); }},
        {"afresh", &kWeights,
         [](ReelDraw& d) {
             (*d.pGenSymbolListFirst)[1].clear(); // not its table's length: filled afresh
             d.RefillUrns();
         }},
        {"every reel at once", &sameLength, batched},
        {"any reels at once", &kWeights, batched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(*c.weights);
        // Reel 1's total says one draw more than its table holds.
        auto stated = std::make_shared<IntRow>(*f.draw.pDivFirst);
        const int holds = (*stated)[1];
        ++(*stated)[1];
        f.draw.Bind(stated, f.draw.pDivSecond, f.draw.pSymbolListSecond, f.draw.pGenSymbolListRef);
        engine::LogCapture log;
        c.refill(f.draw);
        const std::string line = "urn out of step: reel 1 refilled with " + std::to_string(holds) +
                                 " draws from its table, whose total says " + std::to_string(holds + 1);
        int seen = 0;
        for (const auto& l : log.Lines()) seen += l.type == engine::LogType::Warning && l.text == line ? 1 : 0;
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    }
}

} // namespace
} // namespace Tarvo::StageKernel
