#include "stage_kernel/Urn.h"

#include <algorithm>
#include <cstddef>

namespace Tarvo::StageKernel {

int Urn::Refill(int& remaining, Counts& counts, const Counts& weights) {
    counts = weights;
    int total = 0;
    for (int w : weights) total += w;
    remaining = total;
    return remaining;
}

int Urn::Take(int& remaining, Counts& counts, int x) {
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
    if (lowest < 0) {
        sum = 0;
        for (notPassing = 0; notPassing < n; ++notPassing) {
            sum += c[notPassing];
            if (sum >= x + 1) break;
        }
    }
    if (notPassing >= n) return -1;
    --counts[notPassing];
    --remaining;
    return static_cast<int>(notPassing);
}

bool Urn::Consistent(int remaining, const Counts& counts) {
    int sum = 0;
    for (int c : counts) sum += c;
    return sum == remaining;
}

} // namespace Tarvo::StageKernel
