/*
 * Picks hash map capacities: ExpandPrime doubles the old size and hands it to GetPrime, which
 * takes a table entry when one is large enough and otherwise tests odd numbers with IsPrime. No
 * state is kept, so the same input gives the same capacity.
 */
#include "core/containers/PrimeHelper.h"

#include <cmath>
#include <limits>

#include "core/containers/LibException.h"

namespace Tarvo::Lib {

const std::array<std::int32_t, 72> PrimeHelper::Primes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool PrimeHelper::IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    // The root itself must be tried: 25 has limit 5 and is caught only by d = 5.
    const auto limit = static_cast<std::int64_t>(std::sqrt(static_cast<double>(candidate)));
    for (std::int64_t d = 3; d <= limit; d += 2)
        if (candidate % d == 0) return false;
    return true;
}

std::int32_t PrimeHelper::GetPrime(std::int32_t min) {
    if (min < 0) throw ArgumentException("min < 0");
    // Relies on the table ascending, so the first hit is the smallest fit: 0 gives 3, 8 gives 11.
    for (std::int32_t p : Primes)
        if (p >= min) return p;
    constexpr std::int64_t top = std::numeric_limits<std::int32_t>::max();
    // min | 1 moves an even start up to the next odd number. The 64-bit counter can step past the
    // 32-bit maximum without overflow.
    for (std::int64_t i = min | 1; i < top; i += 2) {
        const auto candidate = static_cast<std::int32_t>(i);
        if (IsPrime(candidate) && (candidate - 1) % 101 != 0) return candidate;
    }
    return min;
}

std::int32_t PrimeHelper::ExpandPrime(std::int32_t oldSize) {
    // Doubling wraps like the stored maps' own 32-bit arithmetic; a wrapped size is refused by GetPrime.
    const auto newSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(oldSize) * 2u);
    // Old sizes from 0x3FF7FFFF to 0x3FFFFFFF are capped here; from 0x40000000 on the doubled
    // value is negative.
    if (oldSize <= 0x7FEFFFFC && newSize >= 0x7FEFFFFE) return 0x7FEFFFFD;
    return GetPrime(newSize);
}

} // namespace Tarvo::Lib
