#pragma once
// Float to whole number as the acts turn amounts: to the nearest, halves to the even neighbour, and a
// result outside the target width fails the act (std::range_error) instead of wrapping.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tarvo::Lib {

class LocalMath {
public:
    LocalMath() = delete;

    [[nodiscard]] static int RoundToInt(double v) {
        const double r = std::nearbyint(v); // the default rounding mode: halves to even
        if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<int>::min()) ||
            r > static_cast<double>(std::numeric_limits<int>::max())) {
            throw std::range_error("value " + std::to_string(v) + " does not fit an int");
        }
        return static_cast<int>(r);
    }
    // A whole amount that must fit an int.
    [[nodiscard]] static int ToInt(std::int64_t v) {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw std::range_error("value " + std::to_string(v) + " does not fit an int");
        return static_cast<int>(v);
    }
    [[nodiscard]] static std::int64_t RoundToLong(double v) {
        const double r = std::nearbyint(v);
        // 2^63 is exact as a double; the top of the range is just below it.
        if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) {
            throw std::range_error("value " + std::to_string(v) + " does not fit a long");
        }
        return static_cast<std::int64_t>(r);
    }
    // A 32-bit product that must not wrap.
    [[nodiscard]] static int Mul(std::int64_t a, std::int64_t b) {
        const std::int64_t p = a * b;
        if (p < std::numeric_limits<int>::min() || p > std::numeric_limits<int>::max()) {
            throw std::range_error("product " + std::to_string(a) + " x " + std::to_string(b) + " does not fit an int");
        }
        return static_cast<int>(p);
    }
    [[nodiscard]] static int Mul(std::int64_t a, std::int64_t b, std::int64_t c) { return Mul(Mul(a, b), c); }
    // A 64-bit sum that must not wrap (a coin credit, a pool).
    [[nodiscard]] static std::int64_t AddLong(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            throw std::range_error("sum " + std::to_string(a) + " + " + std::to_string(b) + " does not fit a long");
        }
        return sum;
    }
    // A 64-bit difference that must not wrap (a payout out of a pool that was never set, at the lowest long).
    [[nodiscard]] static std::int64_t SubLong(std::int64_t a, std::int64_t b) {
        std::int64_t diff = 0;
        if (__builtin_sub_overflow(a, b, &diff)) {
            throw std::range_error("difference " + std::to_string(a) + " - " + std::to_string(b) +
                                   " does not fit a long");
        }
        return diff;
    }
    // A 64-bit product that must not wrap (an unset pool at the lowest long times a level, say).
    [[nodiscard]] static std::int64_t MulLong(std::int64_t a, std::int64_t b) {
        std::int64_t p = 0;
        if (__builtin_mul_overflow(a, b, &p)) {
            throw std::range_error("product " + std::to_string(a) + " x " + std::to_string(b) + " does not fit a long");
        }
        return p;
    }
};

} // namespace Tarvo::Lib
