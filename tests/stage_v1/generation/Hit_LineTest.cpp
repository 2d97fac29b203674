#include "stage_v1/generation/hit/Hit_Line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_v1/generation/HitFixture.h"

namespace Tarvo::StageScene::Play {
namespace {

using Grid = std::vector<std::vector<int>>;
using StageKernel::EnumStageHitState;

// Symbols: A 0, B 1, W 2 (wild), S 3 (scatter), G 4 (group of A and B), J 5 (jackpot), R 6 (a row of
// [0, 0, 0, 5]); X 7 has a symbol rule but no pay row.
constexpr int A = 0, B = 1, W = 2, S = 3, G = 4, J = 5, R = 6, X = 7;

class HitLine : public testing::HitFixture {
protected:
    HitLine() {
        SetSymbols({{A}, {B}, {W}, {S}, {A, B}, {J}, {R}, {X}}, {{0, 0, 0, 5, 10, 50},
                                                                 {0, 0, 0, 1, 2, 3},
                                                                 {0, 0, 7, 20, 40, 100},
                                                                 {4, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 0, 60},
                                                                 {0},
                                                                 {0, 0, 0, 5}});
        sd->jsonRule_Symbol.wildId = {W};
        sd->jsonRule_Symbol.scatterId = S;
        sd->jsonRule_Symbol.jackpotId = {J};
        SetReels(5, 3);
        // Line 2 is line 0 again: the same cells on every reel.
        SetLines({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 1, 2, 1, 0}});
        sd->betPerLine = 1;
    }
    // Line 0 runs along row 0; the other rows hold B on reel 0 and R elsewhere, so no other line pays.
    static Grid Row0(const std::vector<int>& cells) {
        Grid g(5, std::vector<int>(3, R));
        g[0] = {0, B, B};
        for (std::size_t r = 0; r < 5; ++r) g[r][0] = cells[r];
        return g;
    }
};

TEST_F(HitLine, WorkedExamplesScoreAsTheRulesSay) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool wildPay;
        int pay, hitAmount;
        bool five;
    } cases[] = {
        {"AAABB pays entry 3", {A, A, A, B, B}, false, 5, 2, false},
        {"AAAAA pays entry 5", {A, A, A, A, A}, false, 50, 4, true},
        {"WWAAB takes A at 4", {W, W, A, A, B}, false, 10, 3, false},
        {"AWAWA", {A, W, A, W, A}, false, 50, 4, true},
        {"AAASB stops one short", {A, A, A, S, B}, false, 0, 2, false},
        {"S first pays its entry 0", {S, A, A, A, A}, false, 4, 0, false},
        {"WWXBB with wild pay", {W, W, X, B, B}, true, 7, 1, false},
        {"WWXBB without wild pay", {W, W, X, B, B}, false, 0, 0, false},
        {"AGBBB", {A, G, B, B, B}, false, 0, 1, false},
        {"GAABB", {G, A, A, B, B}, false, 60, 4, true},
        {"RRRRR pays nothing, still full length", {R, R, R, R, R}, false, 0, 4, true},
    };
    Hit_Line hit(*sd);
    hit.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sd->jsonRule_Engine.rule.ns.symbol.flag.wildPay = c.wildPay ? 1 : 0;
        Score(Row0(c.cells));
        EXPECT_EQ(sd->payList[0], c.pay);
        EXPECT_EQ(sd->payList[2], c.pay); // the twin line
        EXPECT_EQ(hit.hitAmountList()[0], c.hitAmount);
        EXPECT_EQ(hit.Is5ofKind(), c.five);
        EXPECT_EQ(Lib::HasFlag(sd->hitFlag, EnumStageHitState::Es_5ofKind), c.five);
    }
}

// The jackpot's marking leaves the last cell of the symbol's run unmarked: J J J A A marks reels 0 and 1.
TEST_F(HitLine, JackpotMarkingCoversTheRunButItsLastCell) {
    Hit_Line hit(*sd);
    hit.Init();
    struct Case {
        const char* name;
        std::vector<int> cells;
        std::size_t marked;
    } cases[] = {{"JJJAA", {J, J, J, A, A}, 2}, {"JJJJJ", {J, J, J, J, J}, 4}, {"JAAAA", {J, A, A, A, A}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid results(5);
        hit.Trace(Row0(c.cells), J, results);
        for (std::size_t r = 0; r < 5; ++r)
            EXPECT_EQ(results[r], r < c.marked ? std::vector<int>{0} : std::vector<int>{}) << "reel " << r;
    }
}

// The line total is summed in single precision and truncated: 2.5 x (3 + 4) = 17.5 gives 17.
TEST_F(HitLine, TotalPayTruncatesTheLineSum) {
    constexpr int C = 4;
    SetSymbols({{A}, {B}, {W}, {S}, {C}}, {{0, 0, 0, 3}, {0, 0, 0, 4}, {0}, {0}, {0}});
    Hit_Line hit(*sd);
    hit.Init();
    sd->betPerLine = 2.5f;
    const Grid grid = Columns({{A, A, A, C, C}, {B, B, B, C, C}, {C, C, C, C, C}});
    Score(grid);
    EXPECT_EQ(sd->payList, (std::vector<int>{3, 4, 3, 0}));
    // Line 2 twins line 0: 2.5 x (3 + 4 + 3) = 25.
    EXPECT_EQ(sd->TotalPay(), 25);
    SetLines({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}});
    Hit_Line two(*sd);
    two.Init();
    hit.Destroy();
    Score(grid);
    EXPECT_EQ(sd->TotalPay(), 17);
}

// After the scoring the jackpot, bonus and scatter checks are raised in that order, each only when the
// stage has the feature; the jumbo, bonus and scatter hits of the last draw are cleared first.
TEST_F(HitLine, FeatureChecksFollowTheScoringInOrder) {
    struct Case {
        bool jackpot, bonus, scatter;
        std::vector<std::string> heard;
    } cases[] = {
        {true, true, true, {"jp", "bn", "sc"}},
        {false, true, true, {"bn", "sc"}},
        {true, false, false, {"jp"}},
        {false, false, false, {}},
    };
    Hit_Line hit(*sd);
    hit.Init();
    Hear(Lib::EnumEvent::EvJp_CheckFSM, "jp");
    Hear(Lib::EnumEvent::EvBn_CheckFSM, "bn");
    Hear(Lib::EnumEvent::EvSc_CheckFSM, "sc");
    for (const auto& c : cases) {
        sd->isJackpot = c.jackpot;
        sd->isBonus = c.bonus;
        sd->isScatter = c.scatter;
        sd->SetHitState(EnumStageHitState::Es_ScatterHit | EnumStageHitState::Es_BonusHit |
                        EnumStageHitState::Es_JumboHit);
        events.clear();
        Score(Row0({A, A, A, B, B}));
        EXPECT_EQ(events, c.heard);
        EXPECT_FALSE(Lib::HasFlag(sd->hitState, EnumStageHitState::Es_ScatterHit));
        EXPECT_FALSE(Lib::HasFlag(sd->hitState, EnumStageHitState::Es_BonusHit));
        EXPECT_FALSE(Lib::HasFlag(sd->hitState, EnumStageHitState::Es_JumboHit));
    }
}

// A re-draw without a full-length line clears the flag the engine reads at the end of the spin.
TEST_F(HitLine, ARedrawClearsTheFullLengthFlag) {
    Hit_Line hit(*sd);
    hit.Init();
    Score(Row0({A, A, A, A, A}));
    ASSERT_TRUE(Lib::HasFlag(sd->hitFlag, EnumStageHitState::Es_5ofKind));
    Score(Row0({A, A, A, B, B}));
    EXPECT_FALSE(Lib::HasFlag(sd->hitFlag, EnumStageHitState::Es_5ofKind));
    EXPECT_FALSE(hit.Is5ofKind());
}

// Only the last scoring reaches the save; a paying line is queued with its covered cells, a cell that two
// paying lines share is listed once for its reel, and the grid and pays become the spin's.
TEST_F(HitLine, TheSaveQueuesThePayingLinesOfTheLastScoring) {
    sd->isScatter = true;
    sd->resultScatter = Grid{{1}, {}, {}, {}, {}};
    Hit_Line hit(*sd);
    hit.Init();
    Score(Row0({A, A, A, A, A}));
    Score(Columns({{A, A, A, B, B}, {B, B, B, A, A}, {S, A, S, S, S}}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    // Lines 0 (A A A on row 0), 1 (B B B on row 1) and 2 (line 0's twin) pay.
    EXPECT_EQ(sd->payListCurrent, sd->payList);
    EXPECT_EQ(sd->pLastResultSymbol, sd->pResultSymbol);
    std::vector<int> queued(sd->effectLineQueue.begin(), sd->effectLineQueue.end());
    std::vector<int> paying;
    for (std::size_t l = 0; l < sd->payList.size(); ++l)
        if (sd->payList[l] >= 1) paying.push_back(static_cast<int>(l));
    EXPECT_EQ(queued, paying);
    EXPECT_EQ(sd->allPlayLineData, paying);
    EXPECT_EQ(paying, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sd->allPlayData[0], (std::vector<int>{0, 1})); // lines 0 and 2 share reel 0's row 0
    EXPECT_EQ(sd->effectLineAmountData.front(), 3);
    EXPECT_EQ(hit.HitCount(), static_cast<int>(paying.size()));
    EXPECT_EQ(sd->resultScatterCurrent, sd->resultScatter);

    // A draw with no paying line empties every queue at the next save.
    Score(Row0({B, A, A, A, A}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_TRUE(sd->effectQueue.empty());
    EXPECT_TRUE(sd->effectLineQueue.empty());
    EXPECT_TRUE(sd->allPlayLineData.empty());
    for (const auto& reel : sd->allPlayData) EXPECT_TRUE(reel.empty());
    EXPECT_EQ(sd->payListCurrent, std::vector<int>(4, 0));
    EXPECT_EQ(sd->TotalPay(), 0);
}

} // namespace
} // namespace Tarvo::StageScene::Play
