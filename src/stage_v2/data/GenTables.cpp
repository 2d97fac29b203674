/*
 * Builds the weight tables that reels draw symbols from and performs the draws. Derive turns each
 * table into per-reel totals, expanded symbol bags and zeroed working counts. An urn is filled
 * from a weight row by Refill and emptied one symbol at a time by Take, so a symbol's chance falls
 * as it is drawn. The urn keeps no state of its own: the caller holds the counts and the remaining
 * total, and the two must change together.
 */
#include "stage_v2/data/GenTables.h"

#include <algorithm>
#include <cstddef>

namespace Tarvo::StageScene_v2 {

// Each table is copied into its own shared grid, so later changes to a grid do not reach the
// nested source.
std::vector<IntGridRef> GenTables::FromNested(const std::vector<std::vector<std::vector<int>>>& tables) {
    std::vector<IntGridRef> out;
    out.reserve(tables.size());
    for (const auto& t : tables) out.push_back(std::make_shared<std::vector<IntRow>>(t));
    return out;
}

// The rows are vectors held by value, so copying the outer vector copies all the weights. A null
// grid gives null.
IntGridRef GenTables::DeepCopy(const IntGridRef& grid) {
    return grid ? std::make_shared<std::vector<IntRow>>(*grid) : nullptr;
}

IntRowRef GenTables::DeepCopy(const IntRowRef& row) { return row ? std::make_shared<IntRow>(*row) : nullptr; }

// The weights stay untouched and can fill the urn again; what was left in the counts is
// overwritten.
int Urn::Refill(int& remaining, IntRow& counts, const IntRow& weights) {
    counts = weights;
    remaining = GenTables::Total(weights);
    return remaining;
}

// x is expected from 0 to remaining - 1. With counts {2, 0, 3} and x = 2 the sums are 2, 2 and 5;
// two do not pass x, so symbol 2 is drawn and the counts become {2, 0, 2}. The empty symbol 1
// can't be drawn.
int Urn::Take(int& remaining, IntRow& counts, int x) {
    // The symbol is the first whose running sum passes x. With no negative count the running sums
    // only grow, so it is the number of sums not passing x: counted without a data-dependent exit,
    // which the processor would mispredict on nearly every draw.
    const int* c = counts.data();
    const std::size_t n = counts.size();
    int sum = 0, lowest = 0;
    std::size_t notPassing = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += c[i];
        notPassing += static_cast<std::size_t>(sum <= x);
        lowest = std::min(lowest, c[i]);
    }
    // With a negative count the sums can fall again, and counting them picks wrongly. For {3, -2,
    // 1} and x = 1 the sums 3, 1, 2 would give symbol 1, while the first sum to pass belongs to
    // symbol 0.
    if (lowest < 0) {
        sum = 0;
        for (notPassing = 0; notPassing < n; ++notPassing) {
            sum += c[notPassing];
            if (sum >= x + 1) break;
        }
    }
    // x was not below any running sum, as with an empty urn. Nothing is taken and both counters
    // stay as they were.
    if (notPassing >= n) return -1;
    --counts[notPassing];
    --remaining;
    return static_cast<int>(notPassing);
}

bool Urn::Consistent(int remaining, const IntRow& counts) {
    int sum = 0;
    for (int c : counts) sum += c;
    return sum == remaining;
}

// Weights {2, 0, 1} give the bag {0, 0, 2}: each symbol index appears as often as its weight, and
// a weight of 0 or less adds nothing.
IntRow GenTables::Expand(const IntRow& weights) {
    IntRow bag;
    for (std::size_t s = 0; s < weights.size(); ++s)
        for (int k = 0; k < weights[s]; ++k) bag.push_back(static_cast<int>(s));
    return bag;
}

int GenTables::Total(const IntRow& weights) {
    int total = 0;
    for (int w : weights) total += w;
    return total;
}

// The lists run parallel to the tables, so index i means the same table in all of them. A negative
// reel count is taken as 0.
GenTables::Derived GenTables::Derive(const std::vector<IntGridRef>& tables, int reelCount,
                                     const std::vector<Lib::IntArray2D>& firstSymbolCnt) {
    Derived d;
    const auto reels = static_cast<std::size_t>(reelCount < 0 ? 0 : reelCount);
    for (const IntGridRef& table : tables) {
        auto divFirst = std::make_shared<IntRow>(reels, 0);
        auto divSecond = std::make_shared<IntRow>(reels, 0);
        auto bags = std::make_shared<std::vector<IntRow>>(reels);
        auto genDiv = std::make_shared<IntRow>(reels, 0);
        auto counts = std::make_shared<std::vector<IntRow>>(reels);
        for (std::size_t r = 0; r < reels; ++r) {
            const IntRow empty;
            // A null table or a reel it lacks counts as having no weights, so its totals are 0 and
            // its bag is empty, and the lists keep their full length.
            const IntRow& weights = table && r < table->size() ? (*table)[r] : empty;
            (*divFirst)[r] = (*divSecond)[r] = Total(weights);
            (*bags)[r] = Expand(weights);
            // The working counts are as wide as the reel's entry in firstSymbolCnt, not as its
            // weight row; a reel without an entry gets an empty row.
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

} // namespace Tarvo::StageScene_v2
