#pragma once
// The derived structures of a list of generation tables. A table's rows are shared, not copied, between
// the list and the active set, so the urn of a table is the same object whichever name reaches it:
// switching tables switches urns, and coming back resumes an urn where it stopped.

#include <memory>
#include <vector>

#include "core/containers/IntArray2D.h"

namespace Tarvo::StageScene_v2 {

using IntRow = std::vector<int>;
using IntRowRef = std::shared_ptr<IntRow>;               // one entry per reel
using IntGridRef = std::shared_ptr<std::vector<IntRow>>; // per reel, a row of symbols

// One reel's urn: the symbol counts still in it and the draws left. The draws left are always the sum
// of the counts: a refill takes them from the counts it copies, so the two cannot disagree, and a draw
// that finds them apart (a fault elsewhere) refills instead of giving symbol 0 for ever.
struct Urn {
    // Fills the urn with the table row's weights; returns the new draws left.
    static int Refill(int& remaining, IntRow& counts, const IntRow& weights);
    // Takes the symbol at whose running count sum x (0 <= x < remaining) lies: its count and the draws
    // left drop by one. -1 when no symbol is reached (the counts hold x or fewer draws, or a count is
    // negative), and nothing is taken.
    [[nodiscard]] static int Take(int& remaining, IntRow& counts, int x);
    // Draws left and the counts' sum agree.
    [[nodiscard]] static bool Consistent(int remaining, const IntRow& counts);
};

class GenTables {
public:
    GenTables() = delete;

    // Shares nothing with the document's nested lists.
    [[nodiscard]] static std::vector<IntGridRef> FromNested(const std::vector<std::vector<std::vector<int>>>& tables);
    [[nodiscard]] static IntGridRef DeepCopy(const IntGridRef& grid);
    [[nodiscard]] static IntRowRef DeepCopy(const IntRowRef& row);

    // Per table and reel (reelCount reels): the total weight (twice: `divFirst` changes with boost wilds),
    // the expanded bag (each symbol index, ascending, repeated by its weight), an empty urn (total 0)
    // with one count per symbol as `firstSymbolCnt[reel]` lists them. A reel a table lacks weighs 0.
    struct Derived {
        std::vector<IntRowRef> divFirst, divSecond;
        std::vector<IntGridRef> symbolListFirst;
        std::vector<IntRowRef> genDiv;
        std::vector<IntGridRef> genSymbolList;
    };
    [[nodiscard]] static Derived Derive(const std::vector<IntGridRef>& tables, int reelCount,
                                        const std::vector<Lib::IntArray2D>& firstSymbolCnt);

    // Each symbol index, ascending, repeated by its weight (negative weights add nothing).
    [[nodiscard]] static IntRow Expand(const IntRow& weights);
    [[nodiscard]] static int Total(const IntRow& weights);
};

} // namespace Tarvo::StageScene_v2
