#include "stage_v1/generation/hit/Hit_Classic.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v1/generation/HitFixture.h"
#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"

namespace Tarvo::StageScene::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// A three-reel bar stage: blank 0, single bar 3, double bar 4, triple bar 5, "any bar" pay id 10; a
// symbol 6 that counts as single bar only, and one 7 that counts as any bar only.
class HitClassic : public testing::HitFixture {
protected:
    HitClassic() {
        Rows groups(11);
        groups[3] = {3, 10};
        groups[4] = {4, 10};
        groups[5] = {5, 10};
        groups[6] = {3};
        groups[7] = {10};
        Rows pays(11, {0});
        pays[3] = {0, 0, 0, 20};
        pays[4] = {0, 0, 0, 40};
        pays[5] = {0, 0, 0, 80};
        pays[10] = {0, 0, 2, 5};
        SetSymbols(groups, pays);
        SetReels(3, 1);
        SetLines({{0, 0, 0}, {0, 0, 0}});
        sd->betPerLine = 2.5f;
    }
};

// Each reel drops candidates from the front until one its symbol has; those behind stay, so a later
// reel can still pay with them.
TEST_F(HitClassic, CandidatesNarrowFromTheFront) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        int pay, amount;
    } cases[] = {
        {"single double triple pays any bar", {3, 4, 5}, 5, 3},
        {"three singles pay single bar first", {3, 3, 3}, 20, 3},
        {"single-only keeps any bar behind", {3, 6, 4}, 5, 3},
        {"reel 1 takes nothing: count 1", {3, 0, 3}, 0, 0},
        {"any bar after two singles", {3, 3, 7}, 5, 3},
        {"stops at 2: any bar entry 2", {3, 4, 0}, 2, 2},
        {"blank first never pays", {0, 3, 3}, 0, 0},
    };
    Hit_Classic hit(*sd);
    hit.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score({{c.cells[0]}, {c.cells[1]}, {c.cells[2]}});
        EXPECT_EQ(sd->payList[0], c.pay);
        if (c.pay > 0) {
            EXPECT_EQ(hit.hitLineIndex(), (std::vector<int>{0, 1}));
            EXPECT_EQ(hit.hitLineAmount(), (std::vector<int>{c.amount, c.amount}));
        } else {
            EXPECT_TRUE(hit.hitLineIndex().empty());
        }
        // 2.5 x (pay + pay), truncated.
        EXPECT_EQ(sd->TotalPay(), static_cast<int>(2.5f * static_cast<float>(2 * c.pay)));
    }
}

// The save highlights each winning line whole, lists a shared cell once, and starts the hand-out again.
TEST_F(HitClassic, TheSaveHighlightsWholeLines) {
    SetLines({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    Hit_Classic hit(*sd);
    hit.Init();
    sd->effectPlayCount = 3;
    Score({{3}, {0}, {0}});
    Score({{3}, {4}, {5}});
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_EQ(sd->allPlayLineData, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(std::vector<int>(sd->effectLineAmountData.begin(), sd->effectLineAmountData.end()),
              (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(sd->allPlayData, (Grid{{0}, {0}, {0}}));
    ASSERT_EQ(sd->effectQueue.size(), 3u);
    EXPECT_EQ(*sd->effectQueue.front(), (Grid{{0}, {0}, {0}}));
    EXPECT_EQ(sd->effectPlayCount, 0);
    EXPECT_EQ(sd->payListCurrent, (std::vector<int>{5, 5, 5}));
}

// Nine one-cell reels; lines list reels. Symbol 7 pays [0, 0, 3, 9]; symbol 3 and 8 have no pay row of
// their own (3 pays from row 7 through its first pay id; 8 has none at all).
class HitOneSlot : public testing::HitFixture {
protected:
    HitOneSlot() {
        Rows groups(9);
        groups[7] = {7};
        groups[8] = {7};
        Rows pays(8, {0});
        pays[7] = {0, 0, 3, 9};
        SetSymbols(groups, pays);
        sd->jsonRule_Symbol.symbols[8].extraId.clear(); // 8 has neither a row nor a pay id
        SetReels(9, 1);
        SetLines({{0, 4, 8}, {2, 4, 6}, {0, 1, 2}});
        sd->betPerLine = 1;
    }
    static Grid Cells(std::vector<int> nine) {
        Grid g;
        for (int s : nine) g.push_back({s});
        return g;
    }
};

TEST_F(HitOneSlot, RunsOfEqualSymbolsAlongTheReelsOfALine) {
    struct Case {
        const char* name;
        std::vector<int> cells;
        std::vector<int> pays;
    } cases[] = {
        {"7 7 7 on reels 0, 4, 8", {7, 0, 0, 0, 7, 0, 0, 0, 7}, {9, 0, 0}},
        {"7 7 3 counts 2", {7, 0, 0, 0, 7, 0, 0, 0, 3}, {3, 0, 0}},
        {"no wilds: 7 then 8 stops", {7, 8, 7, 0, 7, 0, 7, 0, 7}, {9, 9, 0}},
    };
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(Cells(c.cells));
        EXPECT_EQ(sd->payList, c.pays);
    }
}

// A symbol past the pay rows pays from the row of its first pay id; with no pay id at all the lookup
// fails, is reported with the count, the line and the symbol, and the other lines are still scored.
TEST_F(HitOneSlot, AFailedPayLookupIsReportedAndSkipsOnlyItsLine) {
    SetSymbols({{0}, {0}, {0}, {0}, {0}, {0}, {0}, {7}, {7}, {}}, {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0, 0, 3, 9}});
    SetLines({{0, 4, 8}, {0, 1, 2}, {2, 5, 6}});
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score(Cells({8, 0, 9, 0, 8, 9, 9, 0, 8}));
    EXPECT_EQ(sd->payList, (std::vector<int>{9, 0, 0}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("jumbo checkpay error. hitcount 3, lineid 2, symbolid 9"), std::string::npos);
    EXPECT_EQ(sd->TotalPay(), 9);
}

// A scatter pay added while the scatter checks the grid stays in the total with the line wins.
TEST_F(HitOneSlot, TheLineTotalIsSetBeforeTheFeaturesAddToIt) {
    sd->isScatter = true;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvSc_CheckFSM, [this] { sd->SetTotalPay(sd->TotalPay() + 100); });
    Hit_ClassicOneSlotReel hit(*sd);
    hit.Init();
    Score(Cells({7, 0, 0, 0, 7, 0, 0, 0, 7}));
    EXPECT_EQ(sd->TotalPay(), 109);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 1u);
    const Grid& rec = *sd->effectQueue.front();
    for (std::size_t r = 0; r < 9; ++r)
        EXPECT_EQ(rec[r], (r == 0 || r == 4 || r == 8) ? std::vector<int>{0} : std::vector<int>{}) << r;
}

} // namespace
} // namespace Tarvo::StageScene::Play
