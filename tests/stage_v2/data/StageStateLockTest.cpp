/*
 * Saves a hub in the middle of free spins, re-enters the stage and checks what the lock restore
 * does to the opening reels. A test sets a locking rule and the fixed cells, saves, calls
 * Reenter(), sets the rule again on the new hub, then runs StateLoad() followed by ChangeState().
 * Cell locks cover the whole window, while reel locks touch only the top visible cell. Unlocked
 * cells that show a lock symbol are redrawn up to a bound, and the last tests cover what happens
 * when no redraw or no lock symbol is possible.
 */
#include <string>
#include <vector>

#include "StageStateFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using Cells = std::vector<std::vector<int>>;

// The last valid id of the twelve symbols (0 to 11), so it still fits a table built by Holding()
// with its default size.
constexpr int kLock = 11;

class StageStateLock : public StageStateFixture {
protected:
    // Cell locks: locked symbols stay where they landed for the rest of the free-spin run.
    void CellLocking(StageSceneData& h) {
        h.jsonRule_Engine.rule.ns.symbol.flag.locking = 1;
        h.jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
        h.lockSymbolList = {kLock};
    }
    // Reel locks of a Lock free-spin bonus.
    void ReelLocking(StageSceneData& h) {
        h.jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
        h.lockSymbolList = {kLock};
    }
    // Every reel's table holds only the given symbols.
    static IntGridRef Holding(const std::vector<int>& symbols, int symbolCount = kSymbols) {
        std::vector<int> row(static_cast<std::size_t>(symbolCount), 0);
        // Each symbol must be below symbolCount, as it indexes the row directly. For {3, 4},
        // entries 3 and 4 become 5 and the other ten stay 0.
        for (int s : symbols) row[static_cast<std::size_t>(s)] = 5;
        return Grid(std::vector<std::vector<int>>(kReels, row));
    }
    void SaveInFreeSpins() {
        sd->enumStageState = SS::Es_FS | SS::Es_Play;
        // Spin 2 of 10 leaves the run unfinished, so the restore has free spins to resume.
        sd->fsCnt = 2;
        sd->fsMax = 10;
        sd->Ev_SaveStateLocal();
    }
    [[nodiscard]] int NewSymbolLines() const {
        int n = 0;
        // rfind with position 0 matches only at the start of the line, so this is a prefix test.
        for (const auto& line : log_.Lines()) n += line.text.rfind("newsymbol ", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(StageStateLock, CellLocksOfFreeSpinsComeBackWithTheirCoins) {
    CellLocking(*sd);
    spin3 = true;
    sd->reelState = EnumReelState::Es_Locking;
    // Symbol 0 counts as fixed, so only the hidden position keeps reel 0 unflagged.
    sd->arrReelFixed[0][0] = 0; // a hidden cell flags no reel
    sd->arrReelFixed[1][2] = kLock;
    sd->arrReelFixed[2][2] = 0; // the last reel is never flagged
    sd->arrReelFixedCoin[1][2] = 50;
    SaveInFreeSpins();
    const auto saved = ParseStageState(SavedText());
    ASSERT_TRUE(saved.ok());
    // Only reel 1 is flagged, by its visible cell 2. The cell arrays are saved whole, including
    // the cells that flag no reel.
    EXPECT_EQ(saved->lr, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(saved->ls, sd->arrReelFixed);
    EXPECT_EQ(saved->lc, sd->arrReelFixedCoin);

    Reenter();
    CellLocking(*sd);
    spin3 = true;
    sd->currentGenTable = Holding({3, 4});
    // Filling the window with the lock symbol makes each free cell look locked, so it has to be
    // redrawn, and the table above leaves only 3 or 4 as results.
    sd->pReelFirst.assign(kReels, std::vector<int>(kWindow, kLock));
    sd->pReelFirst[2][4] = 2; // a free cell without a lock symbol stays
    sd->StateLoad();
    sd->ChangeState();

    EXPECT_EQ(sd->arrReelFixedCoin[1][2], 50);
    for (int r = 0; r < kReels; ++r)
        for (int k = 0; k < kWindow; ++k) {
            const int s = sd->pReelFirst[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
            const bool fixed = sd->arrReelFixed[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] >= 0;
            SCOPED_TRACE("reel " + std::to_string(r) + " cell " + std::to_string(k));
            // Fixed cells show the lock symbol, not their saved value: cells [0][0] and [2][2]
            // were saved as 0 and still come back as 11.
            if (fixed) EXPECT_EQ(s, kLock);
            else if (r == 2 && k == 4) EXPECT_EQ(s, 2);
            else EXPECT_TRUE(s == 3 || s == 4) << s;
        }
    EXPECT_EQ(events, (std::vector<std::string>{"InitImportView", "ImportCoinSymbol", "ImportPlot"}));
    EXPECT_FALSE(Reported("while count"));
}

TEST_F(StageStateLock, ReelLocksOfALockBonusComeBackOnTheTopVisibleCell) {
    ReelLocking(*sd);
    sd->arrReelFixed[0][1] = kLock;
    sd->arrReelFixed[2][1] = kLock; // the last reel is never flagged
    SaveInFreeSpins();
    EXPECT_EQ(ParseStageState(SavedText())->lr, (std::vector<bool>{true, false, false}));

    Reenter();
    ReelLocking(*sd);
    // Reel 1 opens with a lock symbol on its top visible cell although it was not saved as locked,
    // which forces a redraw there.
    sd->pReelFirst = Cells{{1, 2, 3, 4, 5}, {1, kLock, 3, 4, 5}, {1, 2, 3, 4, 5}};
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_EQ(sd->pReelFirst[0][1], kLock);
    EXPECT_NE(sd->pReelFirst[1][1], kLock);
    // Reel 2 was fixed but not flagged: its cell ends on 10, neither its opening 2 nor the lock
    // symbol 11.
    EXPECT_EQ(sd->pReelFirst[2][1], 10);
    EXPECT_EQ(sd->pReelFirst[0][2], 3); // only the top visible cell of a reel is touched
    EXPECT_EQ(events, (std::vector<std::string>{"InitImportView", "ImportPlot"}));
}

struct BoundCase {
    const char* name;
    int symbolCount;
    std::vector<int> held; // what reel 0's table holds
    int expected;          // the cell after the restore
    const char* report;
};

TEST_F(StageStateLock, RedrawStopsAtItsBoundAndFallsBack) {
    // In the first case reel 0 holds nothing but the lock symbol, so the cell keeps it. In the
    // second, the only allowed symbol is one of 100000 and the draws miss it, so the fallback
    // places 99999 itself.
    for (const BoundCase& c : {BoundCase{"no allowed symbol", kSymbols, {kLock}, kLock, "cell left"},
                               BoundCase{"allowed symbol never drawn", 100000, {99999}, 99999, "kept symbol 99999"}}) {
        SCOPED_TRACE(c.name);
        CellLocking(*sd);
        SaveInFreeSpins();
        Reenter();
        // Drops the log lines of the save and the swap, so NewSymbolLines() counts only the draws
        // of this restore.
        log_.Clear();
        CellLocking(*sd);
        // Keeps the pay table as long as the rows of the generation table, which are 100000 wide
        // in the second case.
        sd->jsonRule_Pay.payNS.symbol.resize(static_cast<std::size_t>(c.symbolCount));
        sd->currentGenTable = Holding(c.held, c.symbolCount);
        sd->pReelFirst[0][2] = kLock; // the one cell to redraw
        sd->StateLoad();
        sd->ChangeState();
        EXPECT_EQ(sd->pReelFirst[0][2], c.expected);
        EXPECT_EQ(NewSymbolLines(), kLockRedrawLimit);
        EXPECT_TRUE(Reported(std::string("while count 100 in ImportLock position 1, reel 0, cell 2, ") + c.report));
        // The restore goes on: the free spins resume.
        EXPECT_TRUE(Has(sd->enumStageState, SS::Es_FS));
        // Both cases run in one fixture, so reports are emptied to stop one case from passing on
        // the other's message.
        reports.clear();
    }
}

TEST_F(StageStateLock, ReelLockRedrawWithEverySymbolLockedLeavesTheCell) {
    ReelLocking(*sd);
    SaveInFreeSpins();
    Reenter();
    ReelLocking(*sd);
    // With all twelve symbols locked no draw can be accepted. The 4 set below counts as locked
    // too, so it triggers the redraw and then stays once the bound is reached.
    for (int s = 0; s < kSymbols; ++s) sd->lockSymbolList.push_back(s);
    sd->pReelFirst[1][1] = 4;
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_EQ(sd->pReelFirst[1][1], 4);
    EXPECT_TRUE(Reported("while count 100 in ImportLock position 2, reel 1, cell 1, cell left"));
}

TEST_F(StageStateLock, LockRestoreWithoutLockOrWildSymbolDropsTheFreeSpins) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.locking = 1;
    sd->jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
    // A fixed cell is saved while lockSymbolList and the wild ids are left unset, so the restore
    // has no symbol to put there.
    sd->arrReelFixed[0][2] = 5;
    SaveInFreeSpins();
    Reenter();
    sd->jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_FALSE(Has(sd->enumStageState, SS::Es_FS));
    EXPECT_TRUE(Reported("free spins dropped: no lock symbol"));

    // With a wild symbol the wild takes the locked cells.
    sd->jsonRule_Engine.rule.ns.symbol.flag.locking = 1;
    sd->arrReelFixed[0][2] = 5;
    // The current hub has just dropped its free spins; this call sets the state and counters again
    // before saving.
    SaveInFreeSpins();
    Reenter();
    sd->jsonRule_Engine.rule.fs.symbol.flag.locking = 1;
    sd->jsonRule_Symbol.wildId = {9};
    sd->StateLoad();
    sd->ChangeState();
    EXPECT_TRUE(Has(sd->enumStageState, SS::Es_FS));
    // The cell takes the wild 9, not the 5 it was saved with.
    EXPECT_EQ(sd->pReelFirst[0][2], 9);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
