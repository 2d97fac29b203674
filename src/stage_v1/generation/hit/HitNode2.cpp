/*
 * Walks the payline tree depth first, so lines that share their first cells share that part of the
 * check. One candidate list travels down by reference and shrinks at each node. Where a run ends,
 * the scoring walk writes to the hub's payList and the owner's hit amounts, while the marking walk
 * sets flags in the caller's grid.
 */
#include "stage_v1/generation/hit/HitNode2.h"

#include <algorithm>
#include <cstddef>

#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
} // namespace

HitNode2::HitNode2(Hit_Line& hit) : hitLines(&hit), sData(&hit.Data()), payList(&hit.Data().payList) {}

int HitNode2::Cell(const Grid& table) const {
    // A position outside the grid reads as -1, which Narrow treats as a cell with no groups.
    if (U(reelID) >= table.size() || U(slotID) >= table[U(reelID)].size()) return -1;
    return table[U(reelID)][U(slotID)];
}

void HitNode2::Narrow(std::vector<int>& checkids, int cell) const {
    static const std::vector<int> none;
    const auto& ids = hitLines->CheckIdList;
    const std::vector<int>& groups = static_cast<unsigned>(cell) < ids.size() ? ids[U(cell)] : none;
    const std::size_t n = checkids.size();
    for (std::size_t i = 0; i < n && !checkids.empty(); ++i) {
        // Stops at the first match: {7, 3, 9} against a cell with group 3 becomes {3, 9}, and 9 is
        // not tested. With no match the list ends empty.
        if (Holds(groups, checkids.front())) break;
        checkids.erase(checkids.begin());
    }
}

void HitNode2::Write(int pay, int amount) {
    auto& amounts = hitLines->HitAmounts();
    for (int l : lineIndex) {
        if (U(l) < payList->size()) (*payList)[U(l)] = pay;
        if (U(l) < amounts.size()) amounts[U(l)] = amount;
    }
}

void HitNode2::HitCheck(const Grid& table, std::vector<int>& checkids) {
    const auto& ids = hitLines->CheckIdList;
    for (auto& c : child) {
        const int cell = c.Cell(table);
        // The walk below a child shrinks the shared list, so each child starts from a fresh copy
        // of its own cell's groups.
        checkids = static_cast<unsigned>(cell) < ids.size() ? ids[U(cell)] : std::vector<int>{};
        c.HitCheck(table, checkids, -1, 0, 0);
    }
}

void HitNode2::HitCheck(const Grid& table, std::vector<int>& checkids, int amount, int wildcount, int hitwildcount) {
    const Hit_Line& h = *hitLines;
    const int cell = Cell(table);
    const auto& ids = h.CheckIdList;
    // While the candidates hold a wild id, this cell's groups replace them before narrowing, so
    // the first other symbol decides what the run can pay.
    if (std::any_of(h.WildID.begin(), h.WildID.end(), [&](int w) { return Holds(checkids, w); })) {
        checkids = static_cast<unsigned>(cell) < ids.size() ? ids[U(cell)] : std::vector<int>{};
        ++hitwildcount;
    }
    if (cell == h.BonusID || cell == h.ScatterID || Holds(h.JackpotID, cell)) {
        if (!checkids.empty() && !lineIndex.empty()) Write(h.LinePay(checkids.front(), amount), amount);
        return;
    }
    // Kept because narrowing can empty the list, and the pay of a run that breaks here needs its
    // front candidate.
    oldCheckIds = checkids;
    Narrow(checkids, cell);
    const bool wild = Holds(h.WildID, cell);
    if (checkids.empty() && !wild) {
        if (!oldCheckIds.empty()) Write(h.LinePay(oldCheckIds.front(), amount + 1), amount);
        return;
    }
    if (child.empty()) {
        // A wild on the last reel may have emptied the list; the run is then priced by the
        // candidates from before it. A leaf on reel 4, reached with amount 3, passes 5 to LinePay
        // and stores 4.
        const std::vector<int>& from = checkids.empty() ? oldCheckIds : checkids;
        if (!from.empty()) Write(h.LinePay(from.front(), amount + 2), amount + 1);
        return;
    }
    for (auto& c : child) c.HitCheck(table, checkids, amount + 1, wild ? wildcount + 1 : wildcount, hitwildcount);
}

void HitNode2::Mark(Grid& results, int reels) const {
    if (lineIndex.empty()) return;
    const auto& lines = hitLines->Lines();
    // The lines through this node have the same rows up to it, so the first one serves for all.
    const int line = lineIndex.front();
    if (U(line) >= lines.size()) return;
    for (int r = 0; r < reels && U(r) < results.size() && U(r) < lines[U(line)].size(); ++r) {
        const int row = lines[U(line)][U(r)];
        if (U(row) < results[U(r)].size()) results[U(r)][U(row)] = 1;
    }
}

// Here `amount` is the number of reels matched before this node: a break on reel 2 marks two
// reels, a leaf on reel 4 marks five. No pay is looked up.
void HitNode2::HitCheck(const Grid& table, std::vector<int>& checkids, int amount, Grid& results) {
    Narrow(checkids, Cell(table));
    if (checkids.empty()) {
        Mark(results, amount);
        return;
    }
    if (child.empty()) {
        Mark(results, amount + 1);
        return;
    }
    for (auto& c : child) c.HitCheck(table, checkids, amount + 1, results);
}

} // namespace Tarvo::StageScene::Play
