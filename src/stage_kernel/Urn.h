#pragma once
// One reel's urn, the weighted draw of both stage engines: the symbol counts still in it and the draws
// left. The draws left are always the sum of the counts: a refill takes them from the counts it copies,
// so the two cannot disagree, and a draw that finds them apart (a fault elsewhere) is told so and can
// refill instead of giving symbol 0 for ever.

#include <vector>

namespace Tarvo::StageKernel {

struct Urn {
    using Counts = std::vector<int>; // one count per symbol index

    // Fills the urn with the table row's weights; returns the new draws left.
    static int Refill(int& remaining, Counts& counts, const Counts& weights);
    // Takes the symbol at whose running count sum x (0 <= x < remaining) lies: its count and the draws
    // left drop by one. -1 when no symbol is reached (the counts hold x or fewer draws, or a count is
    // negative), and nothing is taken.
    [[nodiscard]] static int Take(int& remaining, Counts& counts, int x);
    // Draws left and the counts' sum agree.
    [[nodiscard]] static bool Consistent(int remaining, const Counts& counts);
};

} // namespace Tarvo::StageKernel
