/*
 * Copies nested weight lists into shared tables and derives from them what the draw needs. Derive
 * goes table by table and reel by reel, using Total for the divisors and Expand for the bags,
 * while the urn divisors and symbol counts start at 0.
 */
#include "stage_kernel/GenTables.h"

#include <cstddef>

namespace Tarvo::StageKernel {

std::vector<IntGridRef> GenTables::FromNested(const std::vector<std::vector<std::vector<int>>>& tables) {
    std::vector<IntGridRef> out;
    out.reserve(tables.size());
    for (const auto& t : tables) out.push_back(std::make_shared<std::vector<IntRow>>(t));
    return out;
}

IntGridRef GenTables::DeepCopy(const IntGridRef& grid) {
    return grid ? std::make_shared<std::vector<IntRow>>(*grid) : nullptr;
}

IntRowRef GenTables::DeepCopy(const IntRowRef& row) { return row ? std::make_shared<IntRow>(*row) : nullptr; }

IntRow GenTables::Expand(const IntRow& weights) {
    IntRow bag;
    // Weights {2, 0, 3} give the bag {0, 0, 2, 2, 2}.
    for (std::size_t s = 0; s < weights.size(); ++s)
        for (int k = 0; k < weights[s]; ++k) bag.push_back(static_cast<int>(s));
    return bag;
}

// A negative weight lowers this sum but adds nothing in Expand, so the total equals the bag's size
// only when no weight is negative.
int GenTables::Total(const IntRow& weights) {
    int total = 0;
    for (int w : weights) total += w;
    return total;
}

GenTables::Derived GenTables::Derive(const std::vector<IntGridRef>& tables, int reelCount,
                                     const std::vector<Lib::IntArray2D>& firstSymbolCnt) {
    Derived d;
    const auto reels = static_cast<std::size_t>(reelCount < 0 ? 0 : reelCount);
    for (const IntGridRef& table : tables) {
        // Two separate rows, so that changing one divisor later leaves the other as it was.
        auto divFirst = std::make_shared<IntRow>(reels, 0);
        auto divSecond = std::make_shared<IntRow>(reels, 0);
        auto bags = std::make_shared<std::vector<IntRow>>(reels);
        auto genDiv = std::make_shared<IntRow>(reels, 0);
        auto counts = std::make_shared<std::vector<IntRow>>(reels);
        for (std::size_t r = 0; r < reels; ++r) {
            const IntRow empty;
            const IntRow& weights = table && r < table->size() ? (*table)[r] : empty;
            (*divFirst)[r] = (*divSecond)[r] = Total(weights);
            (*bags)[r] = Expand(weights);
            // The count row takes its length from firstSymbolCnt, not from the weights; a reel
            // past its end gets an empty row.
            const int symbols = r < firstSymbolCnt.size() ? firstSymbolCnt[r].Count() : 0;
            (*counts)[r] = IntRow(static_cast<std::size_t>(symbols), 0);
        }
        d.divFirst.push_back(divFirst);
        d.divSecond.push_back(divSecond);
        d.symbolListFirst.push_back(bags);
        d.genDiv.push_back(genDiv);
        d.genSymbolList.push_back(counts);
    }
    return d;
}

} // namespace Tarvo::StageKernel
