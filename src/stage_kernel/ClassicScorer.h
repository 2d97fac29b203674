#pragma once
// The classic scoring of both stage engines, for pay tables with rows for pay groups ("any bar") besides
// single symbols: each payline starts with the pay groups of its first symbol and narrows them reel by
// reel to the groups the symbols so far accept; the first surviving group with a positive pay for the
// reels reached pays. Wilds are only group lists here.

#include <vector>

#include "stage_kernel/ClassicHits.h"
#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel {

class ClassicScorer {
public:
    using Grid = std::vector<std::vector<int>>;

    // Where the two engines' narrowing parts.
    struct Options {
        // A reel drops every candidate group its symbol lacks (otherwise only those ahead of the first one
        // it has).
        bool narrowWhole = true;
    };

    // `lines`: per payline, its row on each of the `reels` reels. Borrows `lines`, `symbols` and `pay`
    // for as long as it scores.
    void Build(const Grid& lines, int reels, const HitSymbols& symbols, const PayTable& pay, Options options);

    // Scores the grid slots[reel][row] into `hits`.
    void Score(const Grid& slots, const ClassicHits& hits);

private:
    void Narrow(const std::vector<int>& here);

    const Grid* lines_ = nullptr;
    const HitSymbols* symbols_ = nullptr;
    const PayTable* pay_ = nullptr;
    Options options_;
    Grid checkLines_; // per payline, the symbol under it on each reel
    std::vector<int> checkId_, checkIdOld_;
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
