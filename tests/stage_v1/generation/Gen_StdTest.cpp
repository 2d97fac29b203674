#include "stage_v1/generation/gen/Gen_Std.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/cycle/jackpot/JackpotNext.h"
#include "stage_v1/generation/GenFixture.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumStageSceneState;
using Rows = std::vector<std::vector<int>>;

// The options and draws of the generator, reachable by the tests.
class OpenGen : public Gen_Std {
public:
    using Gen_Std::Gen_Std;
    using Gen_Std::SOpt_AllinOne;
    using Gen_Std::SOpt_Expanding;
    using Gen_Std::SOpt_Jackpot;
    using Gen_Std::SOpt_ReelPerOne_First;
    using Gen_Std::SOpt_Stacked_First;
    using Gen_Std::SOpt_SymbolCnt;
};

class GenStd : public testing::GenFixture {
protected:
    // Five reels of three rows between one hidden cell above and below, strips of 8 cells.
    void FiveByThree(const Rows& weights) {
        SetReels(5, 3, 1, 1);
        SetSlotCount({8, 8, 8, 8, 8});
        SetTable(weights);
    }
};

// The urn [2, 0, 1]: values 0 and 1 of the draw give id 0, 2 gives id 2; each draw takes its symbol out,
// and the draw after the third finds the urn empty and refills it first.
TEST_F(GenStd, UrnDrawWalksTheCountsAndRefillsWhenEmpty) {
    SetReels(1, 3);
    SetTable({{2, 0, 1}});
    auto& gen = Make<OpenGen>();
    gen.Init();
    auto& total = (*sd->genDivFirst)[0];
    auto& counts = (*sd->genSymbolListFirst)[0];
    total = 3;
    counts = {2, 0, 1};
    std::vector<int> expectedTaken(3, 0);
    for (int k = 0; k < 4; ++k) {
        engine::SysRandom peek = shared_;
        const int left = k == 3 ? 3 : 3 - k;
        const int r = peek.Next() % left;
        int sum = 0, id = 0;
        const std::vector<int> before = k == 3 ? std::vector<int>{2, 0, 1} : counts;
        for (; id < 3; ++id) {
            sum += before[static_cast<std::size_t>(id)];
            if (sum >= r + 1) break;
        }
        EXPECT_EQ(gen.RNG_First(0), id) << "draw " << k << ", value " << r;
        EXPECT_EQ(total, left - 1) << "draw " << k;
    }
}

// Every window starts from full urns: four symbols of one each on three rows always give three different
// symbols, and the symbol a window left in the urn is not owed to the next one.
TEST_F(GenStd, EveryWindowDrawsFromFullUrns) {
    SetReels(1, 3);
    SetTable({{1, 1, 1, 1}});
    auto& gen = Make<OpenGen>();
    gen.Init();
    int leftoverMissedNext = 0;
    for (int spin = 0; spin < 60; ++spin) {
        const auto before = sd->pReelFirst[0];
        const auto counts = (*sd->genSymbolListFirst)[0];
        gen.Gen_First();
        const auto& w = sd->pReelFirst[0];
        EXPECT_EQ(std::set<int>(w.begin(), w.end()).size(), 3u) << "spin " << spin;
        EXPECT_EQ((*sd->genDivFirst)[0], 1);
        const int leftover = static_cast<int>(std::find(counts.begin(), counts.end(), 1) - counts.begin());
        if (std::find(w.begin(), w.end(), leftover) == w.end()) ++leftoverMissedNext;
        (void)before;
    }
    EXPECT_GT(leftoverMissedNext, 0);
}

// A locked reel keeps its window and gets no first-chain call, but a new strip that ends with it; a
// respin's held cell keeps its symbol in both windows, and outside a respin the held table is ignored.
TEST_F(GenStd, LockedReelsAndHeldCells) {
    FiveByThree(Rows(5, {0, 3, 3, 3}));
    sd->jsonRule_Engine.rule.ns.gen.first = {EnumSymbolRole::ReelPerOne};
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({-1, 0, 0, 0})};
    auto& gen = Make<OpenGen>();
    gen.Init();
    sd->lockedReel.assign(5, false);
    sd->lockedReel[2] = true;
    sd->pReelFirst[2] = {7, 7, 7, 7, 7};
    sd->arrReelFixed.assign(5, std::vector<int>(5, -1));
    sd->arrReelFixed[0][2] = 9;
    gen.Gen_First();
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelFirst[2], (std::vector<int>{7, 7, 7, 7, 7}));
    EXPECT_NE(sd->pReelFirst[0][2], 9) << "no respin: the held table is not read";
    const auto& strip = sd->pReelSecond[2];
    EXPECT_EQ(std::vector<int>(strip.end() - 5, strip.end()), sd->pReelFirst[2]);
    sd->nextState = EnumStageSceneState::Es_Respin;
    gen.Gen_First();
    EXPECT_EQ(sd->pReelFirst[0][2], 9);
    EXPECT_EQ(sd->pReelFirstHit[0][2], 9);
}

// A strip as long as the window is the window's copy; a longer one scrolls drawn cells and ends with it.
TEST_F(GenStd, StripEndsWithTheWindow) {
    SetReels(2, 3, 1, 1);
    SetSlotCount({5, 9});
    SetTable(Rows(2, {1, 1, 1, 1, 1}));
    auto& gen = Make<OpenGen>();
    gen.Init();
    gen.Gen_Second();
    EXPECT_EQ(sd->pReelSecond[0], sd->pReelFirst[0]);
    ASSERT_EQ(sd->pReelSecond[1].size(), 9u);
    EXPECT_EQ(std::vector<int>(sd->pReelSecond[1].begin() + 4, sd->pReelSecond[1].end()), sd->pReelFirst[1]);
}

// A strip list of no entries gives symbol 0 and is reported once, not at every spin.
TEST_F(GenStd, EmptyStripListGivesZeroWithOneReport) {
    SetReels(2, 3);
    SetSlotCount({6, 6});
    SetTable(Rows(2, {0, 2, 2}), {{}, {1, 2}});
    auto& gen = Make<OpenGen>();
    gen.Init();
    for (int k = 0; k < 3; ++k) gen.Gen_Second();
    EXPECT_EQ(std::vector<int>(sd->pReelSecond[0].begin(), sd->pReelSecond[0].begin() + 3),
              (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.find("strip draw of reel 0") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.find("reel 1") != std::string::npos; }),
              0);
}

// The first draw after free spins begin writes the free-spin buffers; with the lock bonus the free-spin
// window starts as the last normal window, which only locked reels keep.
TEST_F(GenStd, FreeSpinsDrawIntoTheirOwnBuffersAndTheLockBonusCarriesTheWindow) {
    SetReels(2, 3);
    SetSlotCount({3, 3});
    SetTable(Rows(2, {0, 5, 5}));
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    auto& gen = Make<OpenGen>();
    gen.Init();
    const auto nsWindow = sd->pReelFirst;
    sd->lockedReel = {true, false};
    sd->nextState = EnumStageSceneState::Es_FS;
    gen.Gen_First();
    EXPECT_EQ(sd->arrReelFirstNS, nsWindow) << "the normal window is parked";
    EXPECT_EQ(sd->pReelFirst[0], nsWindow[0]) << "the locked reel carries its symbols in";
    sd->nextState = EnumStageSceneState::Es_None;
    sd->lockedReel = {false, false};
    gen.Gen_First();
    EXPECT_FALSE(sd->arrReelFirstFS.empty());
    EXPECT_EQ(sd->arrReelFirstFS[0], nsWindow[0]) << "the free-spin window is parked in its set";
}

// The binding: the k-th option that reads a table reads the k-th table, whatever else the role list
// holds; the nudge role binds the multi one-per-reel option in normal spins only.
TEST_F(GenStd, RolesBindTheirOptionsAndValueTables) {
    FiveByThree(Rows(5, {4, 4, 4}));
    auto& ns = sd->jsonRule_Engine.rule.ns.gen;
    ns.first = {EnumSymbolRole::Base, EnumSymbolRole::Stacked, EnumSymbolRole::Nudging};
    ns.firstValue = {Row({2, -1, -1}), Row({-1, -1, -1})};
    auto& fs = sd->jsonRule_Engine.rule.fs.gen;
    fs.first = {EnumSymbolRole::Nudging};
    fs.firstEnd = {EnumSymbolRole::AllWild, EnumSymbolRole::Jackpot, EnumSymbolRole::SymbolCnt};
    ns.firstEnd = {EnumSymbolRole::AllWild, EnumSymbolRole::AllinOne};
    auto& gen = Make<OpenGen>();
    gen.Init();
    EXPECT_EQ(gen.FirstChainSize(), 2u);
    EXPECT_EQ(gen.FirstEndChainSize(), 1u) << "all-wild binds in free spins only";
    // The stack reads table A: every 0 drawn stacks two high.
    for (int spin = 0; spin < 20; ++spin) {
        gen.Gen_First();
        for (int r = 0; r < 5; ++r) {
            const auto& w = sd->pReelFirst[static_cast<std::size_t>(r)];
            for (std::size_t k = 0; k + 2 < w.size(); ++k)
                if (w[k] == 0 && (k == 0 || w[k - 1] != 0)) EXPECT_EQ(w[k + 1], 0) << "reel " << r << " cell " << k;
        }
    }
    gen.SetFS();
    EXPECT_EQ(gen.FirstChainSize(), 0u);
    EXPECT_EQ(gen.FirstEndChainSize(), 3u);
}

// A stack of 3 drawn in the fourth of five cells writes nothing more: the last hidden cell is never
// stacked into; drawn in the second cell it fills the third and fourth.
TEST_F(GenStd, StackStopsBeforeTheWindowsLastCell) {
    FiveByThree(Rows(5, {4, 4, 4}));
    sd->jsonRule_Engine.rule.ns.gen.first = {EnumSymbolRole::Stacked};
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({-1, -1, 3})};
    auto& gen = Make<OpenGen>();
    gen.Init();
    struct Case {
        int cell;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{3, {1, 1, 1, 2, 1}}, Case{1, {1, 2, 2, 2, 1}}, Case{0, {2, 2, 2, 1, 1}}}) {
        sd->pReelFirst[0] = {1, 1, 1, 1, 1};
        sd->pReelFirstHit[0] = {1, 1, 1, 1, 1};
        sd->pReelFirst[0][static_cast<std::size_t>(c.cell)] = 2;
        gen.rngNo = 2;
        gen.symbolRolePos = -1;
        gen.SOpt_Stacked_First(0, c.cell);
        EXPECT_EQ(sd->pReelFirst[0], c.expected) << "cell " << c.cell;
        EXPECT_EQ(gen.symbolRolePos, 0);
    }
}

// The expanding reel shows its symbol in the middle cell and scores it in all five.
TEST_F(GenStd, ExpandingWritesTheMiddleCellAndTheWholeScoredReel) {
    FiveByThree(Rows(5, {4, 4, 4}));
    auto& gen = Make<OpenGen>();
    gen.Init();
    sd->expandSymbolId = 6;
    sd->expandReel = {false, true, false, false, false};
    sd->pReelFirst[1] = {0, 1, 2, 1, 0};
    sd->pReelFirstHit[1] = {0, 1, 2, 1, 0};
    gen.SOpt_Expanding();
    EXPECT_EQ(sd->pReelFirst[1], (std::vector<int>{0, 1, 6, 1, 0}));
    EXPECT_EQ(sd->pReelFirstHit[1], (std::vector<int>(5, 6)));
    EXPECT_EQ(sd->pReelFirst[0], sd->pReelFirstHit[0]) << "other reels untouched";
}

// A marked symbol that the urn alone holds cannot be kept to one per column: after 99 redraws the
// report names the reel, and the draw keeps the last symbol.
TEST_F(GenStd, OnePerColumnGivesUpAfter99RedrawsWithItsReport) {
    SetReels(2, 3);
    SetSlotCount({3, 3});
    SetTable({{0, 30}, {0, 30}});
    sd->jsonRule_Engine.rule.ns.gen.first = {EnumSymbolRole::ReelPerOne};
    sd->jsonRule_Engine.rule.ns.gen.firstValue = {Row({-1, 0})};
    auto& gen = Make<OpenGen>();
    gen.Init();
    EXPECT_EQ(sd->pReelFirst[1], (std::vector<int>{1, 1, 1}));
    EXPECT_NE(std::find(reports.begin(), reports.end(), "while count 100 in SOpt_ReelPerOne_First position 1, reel 1"),
              reports.end());
    // Two cells repeat on each reel: two reports per reel.
    EXPECT_EQ(
        std::count_if(reports.begin(), reports.end(),
                      [](const std::string& r) { return r.rfind("while count 100 in SOpt_ReelPerOne_First", 0) == 0; }),
        4);
}

// The jackpot placement on the ten one-cell reels: three of them show 1, reel 9 (when not among them)
// shows 10, and every other reel that showed 0 or 1 shows a symbol from 2 to 8. A locked or held reel
// costs one of the three.
TEST_F(GenStd, JackpotPlacesItsSymbolsOnTheTenReels) {
    SetReels(10, 1, 1, 1);
    SetSlotCount(std::vector<int>(10, 3));
    SetTable(Rows(10, {5, 5, 5}));
    auto& gen = Make<OpenGen>();
    gen.Init();
    struct Case {
        bool lockOne;
        int ones;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
        auto& next = StageKernel::JackpotNext::Shared();
        const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvJp_CheckNext, [&next] {
            next.isJackpot = true;
            next.jackpotCount = 3;
            next.cancelJackpot = false;
        });
        for (int r = 0; r < 10; ++r) {
            sd->pReelFirst[static_cast<std::size_t>(r)] = {0, r % 2, 0};
            sd->pReelFirstHit[static_cast<std::size_t>(r)] = {0, r % 2, 0};
        }
        sd->lockedReel.assign(10, false);
        if (c.lockOne) sd->lockedReel[4] = true;
        gen.SOpt_Jackpot();
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvJp_CheckNext, id);
        int ones = 0;
        for (int r = 0; r < 10; ++r) {
            const int s = sd->pReelFirst[static_cast<std::size_t>(r)][1];
            if (c.lockOne && r == 4) {
                EXPECT_EQ(s, 0) << "the locked reel is left";
                continue;
            }
            if (s == 1) ++ones;
            else if (r == 9) EXPECT_EQ(s, 10);
            else EXPECT_TRUE(s >= 2 && s <= 8) << "reel " << r << " shows " << s;
        }
        EXPECT_EQ(ones, c.ones);
    }
}

// On reels of three rows the steered count of the stage's jackpot symbol stands on as many window cells
// of the free reels; chance ones elsewhere are drawn away, and a cancelled draw shows none. A locked reel
// keeps what it shows.
TEST_F(GenStd, JackpotOnReelsOfSeveralCellsPlacesTheCountInTheWindow) {
    constexpr int kJackpot = 7;
    FiveByThree(Rows(5, {5, 5, 5, 5, 5, 5, 5, 5}));
    sd->jsonRule_Symbol.jackpotId = {kJackpot};
    auto& gen = Make<OpenGen>();
    gen.Init();
    struct Case {
        int count;
        bool cancel, lockFirst;
        int expected;
    };
    for (const Case& c :
         {Case{5, false, false, 5}, Case{10, false, false, 10}, Case{6, true, false, 0}, Case{5, false, true, 6}}) {
        auto& next = StageKernel::JackpotNext::Shared();
        const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvJp_CheckNext, [&next, c] {
            next.isJackpot = true;
            next.jackpotCount = c.count;
            next.cancelJackpot = c.cancel;
        });
        // Two chance jackpot symbols before the option runs: one on the first reel, one on the last.
        for (int r = 0; r < 5; ++r) {
            const std::vector<int> column = {kJackpot, r == 0 ? kJackpot : 1, 2, r == 4 ? kJackpot : 3, kJackpot};
            sd->pReelFirst[static_cast<std::size_t>(r)] = column;
            sd->pReelFirstHit[static_cast<std::size_t>(r)] = column;
        }
        sd->lockedReel.assign(5, false);
        if (c.lockFirst) sd->lockedReel[0] = true;
        gen.SOpt_Jackpot();
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvJp_CheckNext, id);
        int shown = 0;
        for (int r = 0; r < 5; ++r) {
            const auto& column = sd->pReelFirst[static_cast<std::size_t>(r)];
            // The hidden cells above and below the window are not the draw's to change.
            EXPECT_EQ(column.front(), kJackpot);
            EXPECT_EQ(column.back(), kJackpot);
            for (int k = 1; k <= 3; ++k) shown += column[static_cast<std::size_t>(k)] == kJackpot;
        }
        // A locked first reel keeps its chance symbol: the steered five come on top of it.
        EXPECT_EQ(shown, c.expected) << "count " << c.count << (c.cancel ? ", cancelled" : "")
                                     << (c.lockFirst ? ", first reel locked" : "");
        if (c.lockFirst) EXPECT_EQ(sd->pReelFirst[0][1], kJackpot);
    }
}

// The symbol quota: a winning line of a symbol whose quota is 0 refills the quota and stays; with a
// quota of 2 the next two wins are upgraded on their reels' cell 1 and the third refills.
TEST_F(GenStd, SymbolQuotaUpgradesWinsThenRefills) {
    SetReels(3, 1, 1, 1);
    SetSlotCount({3, 3, 3});
    SetTable(Rows(3, {5, 5, 5, 5}));
    SetSymbols({{0}, {1}, {2}, {3}}, {{0, 0, 0, 4}, {0, 0, 0, 9}, {0, 0, 0, 30}, {0}});
    SetLines({{0, 1, 2}});
    auto& gen = Make<OpenGen>();
    gen.Init();
    sd->hitSymbolCnt = {0, 0, 0, 0};
    sd->symbolHitCntRef = {0, 2, 0, 0};
    sd->symbolHitCnt = {0, 0, 0, 0};
    struct Step {
        int quotaBefore;
        bool upgraded;
        int quotaAfter;
    };
    const Step steps[] = {{0, false, 2}, {2, true, 1}, {1, true, 0}, {0, false, 2}};
    for (const Step& s : steps) {
        for (int r = 0; r < 3; ++r) {
            sd->pReelFirst[static_cast<std::size_t>(r)] = {0, 1, 0};
            sd->pReelFirstHit[static_cast<std::size_t>(r)] = {0, 1, 0};
        }
        sd->payList = {9};
        EXPECT_EQ(sd->symbolHitCnt[1], s.quotaBefore);
        gen.SOpt_SymbolCnt();
        EXPECT_EQ(sd->pReelFirst[0][1], s.upgraded ? 2 : 1) << "quota " << s.quotaBefore;
        EXPECT_EQ(sd->symbolHitCnt[1], s.quotaAfter);
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play
