#include "stage_v2/generation/hit/Hit_Line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/base/Random.h"
#include "stage_v2/generation/GenerationFixture.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using testing::GenerationFixture;
using Grid = std::vector<std::vector<int>>;

// Symbols: A 0, B 1, C 2, W 3 (wild), S 4 (scatter), N 5 (no pay row), J 6 (jackpot).
constexpr int A = 0, B = 1, C = 2, W = 3, S = 4, N = 5, J = 6;

class HitLine : public GenerationFixture {
protected:
    HitLine() {
        SetSymbols({{0}, {1}, {2}, {3}, {4}, {5}, {6}},
                   {{0, 0, 0, 5, 10, 50}, {0, 0, 0, 1, 2, 3}, {0}, {0, 0, 7, 20, 40, 100}, {0, 0, 0, 0, 0, 0}});
        sd->jsonRule_Symbol.wildId = {W};
        sd->jsonRule_Symbol.scatterId = S;
        sd->jsonRule_Symbol.jackpotId = {J};
        SetReels(5, 3);
        SetLines({{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 1, 2, 1, 0}});
        sd->betPerLine = 1;
    }
    void Score(const Grid& grid) {
        SetGrid(grid);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
    // Line 0 (and its twin, line 2) runs along row 0; the other rows hold C.
    Grid Row0(std::vector<int> cells) {
        Grid g(5, std::vector<int>(3, C));
        for (std::size_t r = 0; r < 5; ++r) g[r][0] = cells[r];
        return g;
    }
};

TEST_F(HitLine, WorkedExamplesScoreAsTheTableSays) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.wildPay = 1;
    struct Case {
        const char* name;
        std::vector<int> cells;
        int pay, lastReel;
        bool five;
    } cases[] = {
        {"AAABC", {A, A, A, B, C}, 5, 2, false},  {"WAABC", {W, A, A, B, C}, 5, 2, false},
        {"AWAAB", {A, W, A, A, B}, 10, 3, false}, {"WWAAA", {W, W, A, A, A}, 50, 4, true},
        {"WWWWW", {W, W, W, W, W}, 100, 4, true}, {"AAASB", {A, A, A, S, B}, 0, 2, false},
        {"WWNAA", {W, W, N, A, A}, 7, 1, false},  {"SAAAA", {S, A, A, A, A}, 0, 0, false},
        {"BBBBB", {B, B, B, B, B}, 3, 4, true},   {"CCCCC", {C, C, C, C, C}, 0, 4, false},
    };
    Hit_Line hit(*sd);
    hit.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(Row0(c.cells));
        EXPECT_EQ(sd->payList[0], c.pay);
        EXPECT_EQ(sd->payList[2], c.pay); // the twin line shares every node
        EXPECT_EQ(hit.hitAmountList()[0], c.lastReel);
        EXPECT_EQ(hit.Is5ofKind(), c.five);
    }
}

// The first-two-reel pairs score every grid as the tree walk does: pays, reached reels and the five of a
// kind flag, with and without wild pay, with a wild that has no pay row of its own (a line it leads
// stops on the first reel), on two, three and five reels, and past 64 lines (tree only).
TEST_F(HitLine, PairScoringAgreesWithTheTreeOnEveryGrid) {
    struct Case {
        int reels;
        bool wildPay, paylessWild;
        std::size_t lines;
        bool pairs;
    } cases[] = {{5, true, false, 20, true}, {5, false, false, 20, true}, {5, true, true, 20, true},
                 {5, false, true, 20, true}, {3, true, false, 9, true},   {2, true, true, 6, true},
                 {5, true, false, 64, true}, {5, true, false, 65, false}};
    engine::SysRandom rnd(20261228);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reels) + " reels, " + std::to_string(c.lines) + " lines" +
                     (c.wildPay ? ", wild pay" : "") + (c.paylessWild ? ", N wild" : ""));
        sd->jsonRule_Engine.rule.ns.symbol.flag.wildPay = c.wildPay ? 1 : 0;
        sd->jsonRule_Symbol.wildId = c.paylessWild ? std::vector<int>{W, N} : std::vector<int>{W};
        SetReels(c.reels, 3);
        std::vector<std::vector<int>> lines;
        for (std::size_t l = 0; l < c.lines; ++l) {
            std::vector<int> rows;
            for (int r = 0; r < c.reels; ++r) rows.push_back(rnd.Next(3));
            lines.push_back(rows);
        }
        SetLines(lines);
        // The same grids through the bus, first to the pair scorer, then to the tree walk.
        std::vector<Grid> grids;
        for (int g = 0; g < 3000; ++g) {
            // Mostly A and W, so that long runs, wild leads and five of a kind come up often.
            constexpr int kCells[] = {A, A, A, W, W, B, C, S, N, J};
            Grid grid(static_cast<std::size_t>(c.reels), std::vector<int>(3));
            for (auto& reel : grid)
                for (int& cell : reel) cell = kCells[rnd.Next(10)];
            grids.push_back(std::move(grid));
        }
        struct Scored {
            std::vector<int> pays, reached;
            bool five;
        };
        const auto scoreAll = [&](bool usePairs) {
            Hit_Line hit(*sd);
            hit.Init();
            hit.UsePairs(usePairs);
            EXPECT_EQ(hit.ScoresByPairs(), usePairs && c.pairs);
            std::vector<Scored> out;
            for (const Grid& grid : grids) {
                std::fill(sd->payList.begin(), sd->payList.end(), 7); // a state unlike the expected one
                Score(grid);
                out.push_back({sd->payList, hit.hitAmountList(), hit.Is5ofKind()});
            }
            hit.Destroy();
            return out;
        };
        const std::vector<Scored> byPairs = scoreAll(true);
        const std::vector<Scored> byTree = scoreAll(false);
        int fives = 0, paid = 0;
        for (std::size_t g = 0; g < grids.size(); ++g) {
            ASSERT_EQ(byPairs[g].pays, byTree[g].pays) << "grid " << g;
            ASSERT_EQ(byPairs[g].reached, byTree[g].reached) << "grid " << g;
            ASSERT_EQ(byPairs[g].five, byTree[g].five) << "grid " << g;
            fives += byTree[g].five ? 1 : 0;
            for (int p : byTree[g].pays) paid += p > 0 ? 1 : 0;
        }
        EXPECT_GT(paid, 0);
        if (c.reels == 5) EXPECT_GT(fives, 0);
    }
}

TEST_F(HitLine, WithoutWildPayAWildBeforeASymbolWithoutPayRowPaysNothing) {
    Hit_Line hit(*sd);
    hit.Init();
    Score(Row0({W, W, N, A, A}));
    EXPECT_EQ(sd->payList[0], 0);
}

TEST_F(HitLine, PaylinesSharingAPrefixShareTheirNodes) {
    SetReels(3, 3);
    SetLines({{1, 1, 1}, {1, 1, 0}, {0, 0, 0}});
    Hit_Line hit(*sd);
    hit.Init();
    struct Want {
        int reel, row;
        std::vector<int> lines;
    };
    // Breadth first: root, the two reel-0 nodes, then their children.
    const std::vector<Want> want = {{-1, -1, {}}, {0, 1, {0, 1}}, {0, 0, {2}}, {1, 1, {0, 1}},
                                    {1, 0, {2}},  {2, 1, {0}},    {2, 0, {1}}, {2, 0, {2}}};
    ASSERT_EQ(hit.nodes().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hit.nodes()[i].reelID, want[i].reel);
        EXPECT_EQ(hit.nodes()[i].slotID, want[i].row);
        EXPECT_EQ(hit.LinesOf(hit.nodes()[i]), want[i].lines);
    }
}

TEST_F(HitLine, ALineOutsideItsReelsIsReportedAndNeverPays) {
    SetLines({{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}});
    Hit_Line hit(*sd);
    hit.Init();
    EXPECT_TRUE(Reported("payline 1 row 3 outside reel 1")) << (reports.empty() ? "" : reports[0]);
    Score(Row0({A, A, A, A, A}));
    EXPECT_EQ(sd->payList, (std::vector<int>{50, 0}));
}

TEST_F(HitLine, ScoringThroughTheBusReadsTheWindowAndRaisesTheFeatureChecksInOrder) {
    SetReels(5, 3, 1, 1);
    sd->betPerLine = 2.5f;
    sd->opState = EnumStageOption::Eo_Scatter | EnumStageOption::Eo_Jackpot | EnumStageOption::Eo_Bonus;
    Hear(Lib::EnumEvent::EvSc_CheckFSM, "scatter");
    Hear(Lib::EnumEvent::EvBn_CheckFSM, "bonus");
    Hear(Lib::EnumEvent::EvJp_CheckFSM, "jackpot");
    Hit_Line hit(*sd);
    hit.Init();
    sd->SetHitState(EnumStageHitState::Es_ScatterHit | EnumStageHitState::Es_JumboHit);
    // Row 0 is the top visible row: window cell 3 of a 5-cell window with one hidden cell below.
    SetGrid(Columns({{A, A, A, A, A}, {B, B, B, C, C}, {C, C, C, C, C}}));
    EXPECT_EQ(sd->pReelFirstHit[0], (std::vector<int>{99, C, B, A, 99}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    EXPECT_EQ(sd->pResultSymbol[0], (std::vector<int>{A, B, C}));
    // Lines 0 and 2 pay 50 each, line 1 (row 1) B x3 = 1, line 3 A C ... = 0.
    EXPECT_EQ(sd->payList, (std::vector<int>{50, 1, 50, 0}));
    EXPECT_EQ(sd->TotalPay(), 252); // 2.5 x 101, truncated
    EXPECT_TRUE(HasFlag(sd->hitState, EnumStageHitState::Es_5ofKind));
    EXPECT_FALSE(HasFlag(sd->hitState, EnumStageHitState::Es_ScatterHit));
    EXPECT_FALSE(HasFlag(sd->hitState, EnumStageHitState::Es_JumboHit));
    EXPECT_EQ(events, (std::vector<std::string>{"jackpot", "bonus", "scatter"}));

    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_EQ(sd->effectLineQueue, (std::deque<int>{0, 1, 2}));
    EXPECT_EQ(sd->effectLineAmountData, (std::deque<int>{5, 3, 5}));
    EXPECT_EQ(sd->allPlayLineData, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(sd->effectQueue.size(), 3u);
    EXPECT_EQ(*sd->effectQueue[1], (Grid{{1}, {1}, {1}, {}, {}}));
    EXPECT_EQ(sd->allPlayData, (Grid{{0, 1}, {0, 1}, {0, 1}, {0}, {0}}));
    EXPECT_EQ(sd->payListCurrent, sd->payList);
    EXPECT_EQ(sd->pLastResultSymbol, sd->pResultSymbol);
    EXPECT_EQ(hit.lastHitAmountList(), (std::vector<int>{4, 2, 4, 0}));

    // The next scoring clears the five-of-a-kind flag only from the one-shot word.
    SetGrid(Columns({{A, B, C, A, B}, {B, C, A, B, C}, {C, A, B, C, A}}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    EXPECT_EQ(sd->TotalPay(), 0);
    EXPECT_FALSE(HasFlag(sd->hitFlag, EnumStageHitState::Es_5ofKind));
    EXPECT_TRUE(HasFlag(sd->hitState, EnumStageHitState::Es_5ofKind));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_TRUE(sd->effectQueue.empty());
    EXPECT_TRUE(sd->allPlayLineData.empty());
}

TEST_F(HitLine, DestroyStopsTheScoring) {
    Hit_Line hit(*sd);
    hit.Init();
    hit.Destroy();
    Score(Row0({A, A, A, A, A}));
    EXPECT_EQ(sd->TotalPay(), 0);
}

TEST_F(HitLine, JackpotLineTraceMarksTheRunsOfTheSymbol) {
    Hit_Line hit(*sd);
    hit.Init();
    Grid results;
    hit.Trace(Row0({A, J, J, A, A}), J, results);
    EXPECT_EQ(results, (Grid{{}, {}, {}, {}, {}})); // no line starts with it
    hit.Trace(Row0({J, J, A, A, A}), J, results);
    EXPECT_EQ(results, (Grid{{0}, {0}, {}, {}, {}}));
    Grid all;
    hit.Trace(Row0({J, J, J, J, J}), J, all);
    EXPECT_EQ(all, (Grid{{0}, {0}, {0}, {0}, {0}})); // lines 0 and 2 mark the same cells once
}

TEST_F(HitLine, CheckHitCountSkipsTheHiddenCellsAndRenumbers) {
    const Grid window = {{9, 9, 9, 9, 9}, {1, 9, 2, 9, 9}};
    sd->reelCount = 2;
    Grid results{{7}, {7}};
    Hit::CheckHitCount(*sd, results, window, 9, 1, 1);
    EXPECT_EQ(results, (StageSceneData::Grid{{0, 1, 2}, {0, 2}}));
    Hit::CheckHitCount(*sd, results, window, std::vector<int>{1, 2}, 0, 0);
    EXPECT_EQ(results, (StageSceneData::Grid{{}, {0, 2}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play

namespace Tarvo::StageScene_v2::Play {
namespace {

TEST_F(HitLine, APerSymbolTraceListsRowsByPositionOfTheHighlightedLines) {
    Hit_Line hit(*sd);
    hit.Init();
    Grid g(5, std::vector<int>(3, C));
    for (std::size_t r = 0; r < 3; ++r) g[r][1] = A; // line 1 wins three in a row
    Score(g);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->allPlayLineData, (std::vector<int>{1}));
    Grid result{{9}, {9}, {9}, {9}, {9}};
    Lib::IHit& any = hit;
    any.Trace(result, g, A);
    EXPECT_EQ(hit.checkIds(), (std::vector<int>{0}));
    EXPECT_EQ(sd->payList[1], 5);
    // Position 0 of the highlighted lines reads the rows of payline 0 (row 0), for as many reels as the
    // highlighted line's run length entry.
    EXPECT_EQ(hit.hitAmountList()[1], 2);
    EXPECT_EQ(result, (Grid{{0}, {0}, {}, {}, {}}));
    // The list form does nothing.
    any.Trace(result, g, std::vector<int>{A});
    EXPECT_EQ(result, (Grid{{0}, {0}, {}, {}, {}}));
}

TEST_F(HitLine, TheHighlightHandOutGivesAllWinsOrTurnsToTheNextLine) {
    Hit_Line hit(*sd);
    hit.Init();
    EXPECT_EQ(hit.GetHighlightPlaySlot(false), nullptr) << "nothing queued";
    // Lines 0 and 2 share row 0; line 1 runs along row 1.
    Grid g = Row0({A, A, A, B, B});
    for (std::size_t r = 0; r < 3; ++r) g[r][1] = B;
    Score(g);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 3u);
    EXPECT_EQ(hit.HitLineIndex(), (std::vector<int>{0, 1, 2}));
    const Grid* records[] = {sd->effectQueue[0], sd->effectQueue[1], sd->effectQueue[2]};
    EXPECT_EQ(hit.GetHighlightPlaySlot(true), &sd->allPlayData);
    EXPECT_EQ(sd->effectLineQueue.front(), 0) << "all wins turn nothing";
    for (int turn = 0; turn < 4; ++turn) {
        const int line = turn % 3;
        EXPECT_EQ(hit.GetHighlightPlaySlot(false), records[line]) << turn;
        EXPECT_EQ(sd->currentPlayData, records[line]);
        EXPECT_EQ(sd->currentPlayLine, line);
    }
    // The spare pool is made per line and reel and stays empty.
    ASSERT_EQ(hit.oldHitListPool().size(), 4u);
    for (const Grid& rec : hit.oldHitListPool()) EXPECT_EQ(rec, Grid(5));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
