#pragma once
// Capacities of the stored hash maps. A stored map keeps its arrays as they were saved, so the sizes a
// map grows through must stay exactly these for maps saved by one build to load in another.

#include <array>
#include <cstdint>

namespace Tarvo::Lib {

class PrimeHelper {
public:
    static const std::array<std::int32_t, 72> Primes;

    // Odd numbers are prime when no odd divisor up to the square root divides them (so 1 counts as prime).
    [[nodiscard]] static bool IsPrime(std::int32_t candidate);
    // The first table entry >= min, else the first prime past the table whose predecessor is not a
    // multiple of 101, else min. Throws ArgumentException("min < 0").
    [[nodiscard]] static std::int32_t GetPrime(std::int32_t min);
    // At least double, capped just below the largest array the storage accepts.
    [[nodiscard]] static std::int32_t ExpandPrime(std::int32_t oldSize);
};

} // namespace Tarvo::Lib
