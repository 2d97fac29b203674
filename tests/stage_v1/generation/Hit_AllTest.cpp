#include "stage_v1/generation/hit/Hit_All.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v1/generation/HitFixture.h"
#include "stage_v1/generation/hit/HitAll2.h"

namespace Tarvo::StageScene::Play {
namespace {

using Grid = std::vector<std::vector<int>>;

// Symbols: A 0, B 1, W 2 (wild), S 3 (scatter), C 4 (pays nothing), G 5 (in A's pay group, no wild).
constexpr int A = 0, B = 1, W = 2, S = 3, C = 4, G = 5;

class HitAll : public testing::HitFixture {
protected:
    HitAll() {
        SetSymbols({{A}, {B}, {W}, {S}, {C}, {A}},
                   {{0, 0, 0, 5, 10, 50}, {0, 0, 0, 4, 8, 16}, {0, 0, 0, 30, 60, 90}, {0, 0, 0, 9, 9, 9}, {0}, {0}});
        sd->jsonRule_Symbol.wildId = {W};
        sd->jsonRule_Symbol.scatterId = S;
        SetReels(5, 3);
        sd->betPerLine = 1;
    }
};

// The ways are the product of the run's rows on every reel but its last; cells match by id or wild.
TEST_F(HitAll, RunsPayTheirEntryTimesTheWays) {
    struct Case {
        const char* name;
        Rows cells; // cells[row][reel]
        int symbol, pay;
    } cases[] = {
        {"A over 3 reels, 1 x 2 ways", {{C, A, C, C, C}, {A, C, C, C, C}, {C, A, A, C, C}}, A, 10},
        {"the run's last reel is not counted", {{C, A, A, C, C}, {A, C, C, C, C}, {C, A, A, C, C}}, A, 10},
        {"to the last reel: entry 5", {{A, A, A, A, A}, {C, C, C, C, C}, {C, C, C, C, C}}, A, 50},
        {"a group member is no match", {{A, G, A, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}, A, 0},
        {"a pay entry of 0 records nothing", {{A, A, C, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}, A, 0},
        {"B behind a wild on reel 0", {{W, B, C, C, C}, {C, C, B, C, C}, {C, C, C, C, C}}, B, 4},
        {"a scatter starts no run", {{S, S, S, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}, S, 0},
    };
    Hit_All hit(*sd);
    hit.Init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(Columns(c.cells));
        EXPECT_EQ(sd->payList[static_cast<std::size_t>(c.symbol)], c.pay);
        EXPECT_EQ(sd->hitList.empty(), c.pay == 0);
    }
}

// The spin's coins are the ways wins times the bet per line, truncated: 2.5 x 3 = 7.5 gives 7. The
// engine credits only this total, so a ways stage that left it at 0 would never pay its wins.
TEST_F(HitAll, TheWinsCountIntoTheSpinsTotal) {
    SetSymbols({{A}, {B}, {W}, {S}, {C}}, {{0, 0, 0, 3}, {0}, {0}, {0}, {0}});
    Hit_All hit(*sd);
    hit.Init();
    sd->betPerLine = 2.5f;
    sd->SetTotalPay(1000);
    Score(Columns({{A, A, A, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}));
    EXPECT_EQ(sd->payList[A], 3);
    EXPECT_EQ(sd->TotalPay(), 7);
    Score(Columns({{C, C, C, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}));
    EXPECT_EQ(sd->TotalPay(), 0);
}

// The save queues a copy of each win record and lists all their rows; a wild-led run's record holds
// the wild's row on reel 0.
TEST_F(HitAll, TheSaveQueuesCopiesOfTheWinRecords) {
    Hit_All hit(*sd);
    hit.Init();
    Score(Columns({{W, B, C, C, C}, {C, C, B, C, C}, {C, C, C, C, C}}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 1u);
    EXPECT_EQ(*sd->effectQueue.front(), (Grid{{0}, {0}, {1}, {}, {}}));
    EXPECT_NE(sd->effectQueue.front(), sd->hitList.front()); // the saved copy, not the live record
    EXPECT_EQ(sd->allPlayData, (Grid{{0}, {0}, {1}, {}, {}}));
    EXPECT_EQ(sd->payListCurrent, sd->payList);
    EXPECT_EQ(hit.HitCount(), 1);
    EXPECT_EQ(hit.GetHighlightPlaySlot(true), &sd->allPlayData);

    Score(Columns({{C, C, C, C, C}, {C, C, C, C, C}, {C, C, C, C, C}}));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    EXPECT_TRUE(sd->effectQueue.empty());
    for (const auto& reel : sd->allPlayData) EXPECT_TRUE(reel.empty());
    EXPECT_EQ(hit.GetHighlightPlaySlot(true), nullptr);
}

// The second ways evaluator adds each win's pay times its rows on every reel of the run to TotalPay,
// with no bet factor, and starts a symbol's run once however many rows of reel 0 hold it.
TEST_F(HitAll, TheSecondWaysEvaluatorSumsItsWinsIntoTheTotal) {
    struct Case {
        const char* name;
        Rows cells;
        int total;
    } cases[] = {
        {"A over 3 reels, B alone on reel 0", {{A, A, A, C, C}, {B, C, C, C, C}, {C, C, C, C, C}}, 5},
        {"two paying symbols", {{A, A, A, C, C}, {B, B, B, C, C}, {C, C, C, C, C}}, 9},
        {"A on two rows of reel 0 counts 2 ways there", {{A, A, A, C, C}, {C, C, C, C, C}, {A, C, A, C, C}}, 20},
        {"over every reel: still the product", {{A, A, A, A, A}, {C, C, C, C, C}, {A, C, C, C, C}}, 100},
    };
    HitAll2 hit(*sd);
    hit.Init();
    sd->betPerLine = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Score(Columns(c.cells));
        EXPECT_EQ(sd->TotalPay(), c.total);
    }
    Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_SaveResult);
    ASSERT_EQ(sd->effectQueue.size(), 1u);
    EXPECT_EQ(hit.HighlightAllList()[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(hit.HighlightAllList()[1], (std::vector<int>{0}));
    EXPECT_EQ(hit.HitCount(), 1);
}

} // namespace
} // namespace Tarvo::StageScene::Play
