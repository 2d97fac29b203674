#pragma once
// The running mean and spread of one figure, for holding the simulator to played sessions, and the
// switch that keeps the simulator's long runs short in a sanitizer build (TARVO_SIM_SANITIZED).

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "support/Sanitized.h"

#ifdef TARVO_SANITIZED_BUILD
#define TARVO_SIM_SANITIZED 1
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

// The played and the simulated mean lie within `sigmas` standard errors of their difference.
inline void ExpectAgrees(const char* what, const Tally& played, const Tally& simulated, double sigmas) {
    const double error = std::hypot(played.StdError(), simulated.StdError());
    EXPECT_LE(std::abs(played.Mean() - simulated.Mean()), sigmas * error + 1e-9)
        << what << ": played " << played.Mean() << " (" << played.n << ") against simulated " << simulated.Mean()
        << " (" << simulated.n << "), standard error " << error;
}

} // namespace Tarvo::Sim::testing
