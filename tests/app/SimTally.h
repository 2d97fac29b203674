#pragma once
// The running mean and spread of one figure, for holding the simulator to played sessions, and the
// switch that keeps the simulator's long runs short in a sanitizer build (TARVO_SIM_SANITIZED).

#include <algorithm>
#include <cmath>

#if defined(__SANITIZE_ADDRESS__)
#define TARVO_SIM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_SIM_SANITIZED 1
#endif
#endif

namespace Tarvo::Sim::testing {

struct Tally {
    double n = 0, sum = 0, sq = 0;
    void Add(double v) {
        n += 1;
        sum += v;
        sq += v * v;
    }
    [[nodiscard]] double Mean() const { return n > 0 ? sum / n : 0; }
    [[nodiscard]] double StdError() const {
        if (n < 2) return 0;
        const double m = Mean();
        return std::sqrt(std::max(0.0, (sq / n - m * m) * n / (n - 1)) / n);
    }
};

} // namespace Tarvo::Sim::testing
