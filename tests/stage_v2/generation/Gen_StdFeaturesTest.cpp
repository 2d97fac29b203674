/*
 * Runs the special symbol options of Gen_Std on small reels and checks the cells they leave
 * behind. A test lists the options in the rule, sets weights so that plain draws give known
 * symbols, and then calls Init, which already draws the first window, followed by Gen_Second for
 * the options at the end of the second pass. Results are read from the visible window, the scored
 * copy and the strip. Options and tables must be set before Init, while hooks such as ForceCheck
 * can be swapped between passes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grid = std::vector<std::vector<int>>;
using R = EnumSymbolRole;

// Three reels with three visible rows and one hidden cell at either end, so a column has five
// cells and the visible ones are 1 to 3. Symbol 0 pays 5 for three in a row; the others pay
// nothing.
class GenFeatures : public testing::GenStageFixture {
protected:
    GenFeatures() {
        SetSymbols({{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}},
                   {{0, 0, 0, 5}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}});
        sd->jsonRule_Symbol.wildId = {6};
        sd->jsonRule_Symbol.scatterId = 7;
        SetReels(3, 3, 1, 1);
        SetLines({{0, 0, 0}, {2, 2, 2}});
        sd->betPerLine = 1;
        // A fixed time source keeps the draws from depending on when the tests run.
        rnd.utcMillisecond = [] { return 42; };
    }
    static Lib::IntArray2D Row(std::vector<int> v) {
        Lib::IntArray2D r;
        r.col = std::move(v);
        return r;
    }
    // The index is the symbol and the value its weight, the same for all reels: {0, 10} can draw
    // symbol 1 but not symbol 0.
    void Weights(std::vector<int> w, int reels = 3) { SetTable(Rows(static_cast<std::size_t>(reels), std::move(w))); }
    GenRandom rnd;
};

TEST_F(GenFeatures, ForceHitPutsThePlotsSymbolOnALineOfTheFirstThreeReels) {
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {R::ForceHit};
    // Symbol 0 has no weight, so a 0 in the window can only come from the forced hit.
    Weights({0, 10});
    Hit_Line hit(*sd);
    hit.Init();
    Gen_Std gen(*sd, rnd);
    gen.ForceCheck = [] { return 0; };
    gen.Init();
    Hear(Lib::EnumEvent::EvRg_SetSpinCount, "spin count");
    gen.Gen_Second();
    // Line 0 or line 1 (rows 0 or 2, counted upward from the lowest visible cell) now pays symbol 0.
    const int cell = sd->pReelFirst[0][1] == 0 ? 1 : 3;
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(sd->pReelFirst[r][static_cast<std::size_t>(cell)], 0) << r;
        // The last five cells of the strip mirror the window, so a forced symbol has to be written
        // to both or the two would disagree.
        EXPECT_EQ(sd->pReelSecond[r][sd->pReelSecond[r].size() - 5 + static_cast<std::size_t>(cell)], 0) << r;
    }
    EXPECT_EQ(sd->TotalPay(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"spin count"}));
    // -1 means that no symbol is to be forced. The new first pass clears the old hit before the
    // second pass runs.
    gen.ForceCheck = [] { return -1; };
    gen.Gen_First();
    gen.Gen_Second();
    EXPECT_EQ(std::count(sd->pReelFirst[0].begin(), sd->pReelFirst[0].end(), 0), 0);
}

TEST_F(GenFeatures, ForceAppearSkipsAReelWhoseRowsAreAllHighlighted) {
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {R::ForceAppear};
    Weights({0, 10});
    Gen_Std gen(*sd, rnd);
    gen.ForceCheck = [] { return 9; };
    gen.Init();
    const Grid all(3, std::vector<int>{0, 1, 2});
    // The queue holds the address of the grid, so the grid must live until the queue is cleared.
    // Rows 0 to 2 are listed for all three reels, which leaves no cell free for symbol 9.
    sd->effectQueue = {&all};
    gen.Gen_Second();
    int shown = 0;
    for (const auto& reel : sd->pReelFirst) shown += static_cast<int>(std::count(reel.begin(), reel.end(), 9));
    EXPECT_EQ(shown, 0);
    sd->effectQueue.clear();
    gen.Gen_Second();
    shown = 0;
    for (const auto& reel : sd->pReelFirst) shown += static_cast<int>(std::count(reel.begin(), reel.end(), 9));
    // With the highlights gone, one symbol appears in the whole window, not one per reel.
    EXPECT_EQ(shown, 1);
}

TEST_F(GenFeatures, PerOneSymbolRemovalIsBoundedAndReported) {
    auto& gen_ = sd->jsonRule_Engine.rule.ns.gen;
    gen_.secondEnd = {R::ReelPerOne2};
    gen_.secondEndValue = {Row({0, 0, 0, 0, 0, 1})};
    Weights({0, 0, 0, 0, 0, 10}); // the urn holds nothing but the per-one symbol 5
    Gen_Std gen(*sd, rnd);
    // The answer is no for all reels, so symbol 5 has to be removed. Redrawing gives 5 again, and
    // the loop needs its limit of 100 to end.
    gen.AppearCheck = [](bool, int) { return false; };
    gen.Init();
    gen.Gen_Second();
    EXPECT_TRUE(Reported("while count 100 in ReelPerOne2_secondend position 2, reel 0"));
    EXPECT_EQ(sd->pReelFirst[0][2], 5); // kept after the last redraw
}

TEST_F(GenFeatures, PerOneSymbolIsPlacedWhenThePlotAllowsAndTheReelLacksIt) {
    auto& gen_ = sd->jsonRule_Engine.rule.ns.gen;
    gen_.secondEnd = {R::ReelPerOne2};
    gen_.secondEndValue = {Row({0, 0, 0, 0, 0, 1})};
    Weights({0, 10, 0, 0, 0, 0});
    for (auto& row : gen_.firstSymbolCnt) row.SetItem(5, 1); // the reels can show symbol 5
    sd->jsonRule_Engine.rule.fs.gen.firstSymbolCnt = gen_.firstSymbolCnt;
    Gen_Std gen(*sd, rnd);
    gen.AppearCheck = [](bool, int reel) { return reel == 1; };
    gen.Init();
    gen.Gen_Second();
    // The range skips the hidden cells at both ends: the symbol has to be placed where the player
    // can see it.
    EXPECT_EQ(std::count(sd->pReelFirst[1].begin() + 1, sd->pReelFirst[1].end() - 1, 5), 1);
    EXPECT_EQ(std::count(sd->pReelFirst[0].begin(), sd->pReelFirst[0].end(), 5), 0);
}

TEST_F(GenFeatures, JackpotShowsExactlyTheDecidedCountOfJackpotSymbols) {
    SetReels(10, 1, 1, 1);
    sd->jsonRule_Engine.rule.ns.gen.firstEnd = {R::Jackpot};
    // Symbols 0 and 1 are equally likely, so plain draws would show a random number of jackpot
    // symbols. The option must rewrite the cells to reach exactly three.
    SetTable(Rows(10, std::vector<int>{10, 10}));
    auto& next = JackpotNext::Shared();
    Lib::EventBag::AddListening(Lib::EnumEvent::EvJp_CheckNext, [&next] {
        next.isJackpot = true;
        next.jackpotCount = 3;
        next.cancelJackpot = false;
    });
    Gen_Std gen(*sd, rnd);
    gen.Init();
    int ones = 0;
    for (std::size_t r = 0; r < 10; ++r) {
        const int c = sd->pReelFirstHit[r][1];
        if (c == 1) ++ones;
        else if (r == 9) EXPECT_EQ(c, 10);
        else EXPECT_TRUE(c >= 2 && c <= 8) << r << ": " << c;
    }
    EXPECT_EQ(ones, 3);
    next.cancelJackpot = true;
    // The listener would set cancelJackpot back to false on the next check, so it is removed
    // before generating again.
    Lib::EventBag::ClearListening();
    gen.Gen_First();
    for (std::size_t r = 0; r < 10; ++r) EXPECT_NE(sd->pReelFirstHit[r][1], 1) << r;
    // The shared decision outlives this test and is reset so that later tests do not inherit a
    // jackpot.
    next = JackpotNext{};
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(GenFeatures, AllInOneLeavesExactlyOneGroupSymbolOnAReelWhenReady) {
    auto& g = sd->jsonRule_Engine.rule.ns.gen;
    g.firstEnd = {R::AllinOne};
    g.firstEndValue = {Row({-1, -1, 5, 5, 5, -1})}; // the group is symbols 2 to 4
    sd->genReady = true;
    // Five symbols of equal weight can put several or none of the group on a reel, so exactly one
    // needs the option's correction.
    Weights({5, 5, 5, 5, 5});
    Gen_Std gen(*sd, rnd);
    gen.Init();
    for (std::size_t r = 0; r < 3; ++r) {
        const auto& w = sd->pReelFirst[r];
        const auto n = std::count_if(w.begin() + 1, w.end() - 1, [](int s) { return s >= 2 && s <= 4; });
        EXPECT_EQ(n, 1) << r;
    }
    // When not ready the option works the other way round and clears the group from the visible
    // cells.
    sd->genReady = false;
    gen.Gen_First();
    for (std::size_t r = 0; r < 3; ++r) {
        const auto& w = sd->pReelFirst[r];
        EXPECT_EQ(std::count_if(w.begin() + 1, w.end() - 1, [](int s) { return s >= 2 && s <= 4; }), 0) << r;
    }
}

TEST_F(GenFeatures, DistOptionsWithoutTheirTableReportAnEngineError) {
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {R::Dist};
    Weights({0, 10});
    Gen_Std gen(*sd, rnd);
    gen.Init();
    // A copy taken before the second pass shows that the failing option leaves the window as it
    // was.
    const Grid before = sd->pReelFirst;
    gen.Gen_Second();
    EXPECT_TRUE(Reported("Hit dist Table is null."));
    EXPECT_EQ(sd->pReelFirst, before);
}

TEST_F(GenFeatures, DistReelWithoutAWinGetsOnePerOneDrawAndNeverASecondTwenty) {
    SetSymbols(Rows(21, std::vector<int>{}), {});
    sd->jsonRule_Engine.rule.ns.gen.secondEnd = {R::Dist};
    Weights({0, 10});
    sd->distTableNS = sd->distNSRef = std::vector<int>(21, 1);
    sd->perOneTable = sd->perOneTableRef = [] {
        std::vector<int> t(21, 0);
        t[20] = 1; // the per-one draw gives 20
        return t;
    }();
    // Zero pay means no win, the condition for the per-one draw. On the last reel the three
    // visible cells then hold one 20 and two 14s.
    sd->payList.assign(2, 0);
    Gen_Std gen(*sd, rnd);
    gen.Init();
    gen.Gen_Second();
    const auto& w = sd->pReelFirst[2];
    EXPECT_EQ(std::count(w.begin() + 1, w.end() - 1, 20), 1);
    EXPECT_EQ(std::count(w.begin() + 1, w.end() - 1, 14), 2);
    EXPECT_FALSE(sd->genReady);
    EXPECT_EQ(std::vector<int>(sd->pReelSecond[2].end() - 5, sd->pReelSecond[2].end()), w);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
