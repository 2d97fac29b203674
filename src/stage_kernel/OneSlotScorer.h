#pragma once
// The scoring of machines laid out as a grid of reels with one visible cell each, for both stage engines:
// a payline lists reels, and a line wins with a run of identical symbols from its first reel (no wilds,
// no pay groups). A symbol without a pay row pays from the row of its first pay group; a failed lookup is
// handed back and the line does not win.

#include <vector>

#include "stage_kernel/ClassicHits.h"
#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel {

class OneSlotScorer {
public:
    using Grid = std::vector<std::vector<int>>;

    // A pay lookup that found no row or no entry: the run's length, the line and the symbol looked up.
    struct PayLookupFailure {
        int hitcount, lineid, symbolid;
    };

    // `lines`: per payline, its reels in line order. Borrows `lines`, `symbols` and `pay` for as long as
    // it scores.
    void Build(const Grid& lines, const HitSymbols& symbols, const PayTable& pay);

    // Scores the grid slots[reel][row] (row 0 of each reel is its cell) into `hits`; returns the failed
    // lookups of this scoring in line order, kept until the next.
    const std::vector<PayLookupFailure>& Score(const Grid& slots, const ClassicHits& hits);

private:
    const Grid* lines_ = nullptr;
    const HitSymbols* symbols_ = nullptr;
    const PayTable* pay_ = nullptr;
    std::vector<PayLookupFailure> failures_;
};

} // namespace Tarvo::StageKernel
