#include "stage_kernel/pools/AvgTotalBet.h"

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

TEST(AvgTotalBet, WeightsEachBetLevelByItsSpins) {
    struct Case {
        int rc;
        std::vector<int> counts;
        int betLevel;
        float expected;
    };
    for (const Case& c : std::vector<Case>{
             {1, {1, 0, 3, 0}, 0, 812.5f},  // (10 x 1 + 40 x 3) / 4 spins x 25 lines
             {0, {0, 0, 0, 0}, 2, 100.0f},  // no spin yet: the bet level in force, 4 x 25
             {2, {0, 2, 0, 0}, 3, 5000.0f}, // 100 x 2 x 25, whatever the level in force
         })
        EXPECT_FLOAT_EQ(AvgTotalBet(c.rc, c.counts, c.betLevel, 25), c.expected) << c.rc;
}

} // namespace
} // namespace Tarvo::StageKernel
