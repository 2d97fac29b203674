#pragma once
// Division with a reported fallback: every division by a value that may be zero goes through here, so a
// bad table or an empty pool costs a report and the caller's default instead of a crash.

#include <cstdint>

namespace Tarvo::Lib {

class UtilMath {
public:
    UtilMath() = delete;

    // Truncated toward zero. A zero divisor reports "divide by zero, " and the call stack and gives
    // `defaultval`; so does the one quotient that does not fit (the lowest value by -1), reported as
    // "divide overflow, ".
    [[nodiscard]] static int Divide(int baseval, int div, int defaultval);
    [[nodiscard]] static std::int64_t Divide(std::int64_t baseval, int div, std::int64_t defaultval);
    // In single precision; a divisor of 0.0 (either sign) reports as above and gives `defaultval`.
    [[nodiscard]] static float Divide(float baseval, float div, float defaultval);
};

class LibMath {
public:
    LibMath() = delete;

    // `baseval` to the power `exp` by repeated squaring, modulo 2^64; `exp` 0 gives 1. A negative exponent
    // has no whole power: it gives 0 (1 for a base of 1).
    [[nodiscard]] static std::uint64_t Pow(std::uint64_t baseval, int exp);
};

} // namespace Tarvo::Lib
