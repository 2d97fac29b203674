#pragma once
// The generation tables of both stage engines and the structures derived from them for the draw. A table's rows are
// shared, not copied, between the list and the active set, so the urn of a table is the same object whichever name
// reaches it: switching tables switches urns, and coming back resumes an urn where it stopped.

#include <memory>
#include <vector>

#include "core/containers/IntArray2D.h"
#include "stage_kernel/Urn.h"

namespace Tarvo::StageKernel {

using IntRow = std::vector<int>;
using IntRowRef = std::shared_ptr<IntRow>;               // one entry per reel
using IntGridRef = std::shared_ptr<std::vector<IntRow>>; // per reel, a row of symbols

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

} // namespace Tarvo::StageKernel
