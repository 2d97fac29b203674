#pragma once
// The second all-ways scoring of both stage engines, which no hit type selects: a run matches by equal id
// or a wild only (no pay groups), the symbols of the first reel lead first and its wilds last, a wild run
// adopts each other symbol of the next reel once, and the wins are kept as records handed out in the
// order the runs start, with their pays in one total (pay-table units times ways, no bet).

#include <cstddef>
#include <vector>

#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel {

class Ways2Scorer {
public:
    using Grid = std::vector<std::vector<int>>;

    // Where the two engines' second all-ways rules part.
    struct Options {
        // Each win adds its pay to the total (otherwise it replaces the total).
        bool addPays = false;
        // A run over every reel counts its ways as the sum of the row counts of all reels but the last
        // (otherwise as the product over every reel, like any other run).
        bool fullRunWaysAsSum = true;
        // A wild of the first reel leads once however many rows it stands in (otherwise once per row).
        bool wildLeadsOnce = true;
    };

    // One record of `reels` reels per symbol of `symbols`. Borrows `symbols` and `pay` for as long as it
    // scores.
    void Build(int reels, const HitSymbols& symbols, const PayTable& pay, Options options);

    // Scores the grid slots[reel][row]; returns the total pay of its wins (0 for none).
    [[nodiscard]] int Score(const Grid& slots);
    // Walks `symbolid` from the first reel once per row of that reel; returns `totalPay` as its wins
    // leave it.
    [[nodiscard]] int ScoreSymbol(const Grid& slots, int symbolid, int totalPay);

    // The win records of the last scoring, in the order found (valid until the next scoring).
    [[nodiscard]] const std::vector<const Grid*>& hitList() const { return hitList_; }
    [[nodiscard]] std::size_t RecordCount() const { return hitListPool_.size(); }

private:
    void Walk(int x, int r, Grid& rec, const Grid& slots);
    void Finish(int x, int n, Grid& rec, bool everyReel);
    // The next free record, cleared; null once every symbol's record is taken.
    Grid* NextRecord();
    [[nodiscard]] bool Checked(int id) const;
    void Start();

    const HitSymbols* symbols_ = nullptr;
    const PayTable* pay_ = nullptr;
    Options options_;
    std::vector<int> checkedIndex_;
    std::vector<Grid> hitListPool_;
    std::vector<const Grid*> hitList_;
    std::size_t poolIndex_ = 0;
    int reels_ = 0;
    int totalPay_ = 0;
};

} // namespace Tarvo::StageKernel
