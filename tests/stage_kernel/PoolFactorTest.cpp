#include <vector>

#include <gtest/gtest.h>

#include "stage_kernel/pools/Pools.h"

namespace Tarvo::StageKernel {
namespace {

TEST(PoolFactor, ReadsTheLevelRowAndNothingOutsideTheTable) {
    const std::vector<float> tbmLookup = {0.5f, 1.25f, 2.0f};
    struct Row {
        int row;
        float factor;
    };
    const Row rows[] = {{0, 0.5f}, {2, 2.0f}, {1, 1.25f}, {3, 0.0f}, {-1, 0.0f}};
    for (const Row& row : rows) EXPECT_FLOAT_EQ(PoolFactor(tbmLookup, row.row), row.factor) << row.row;
    EXPECT_FLOAT_EQ(PoolFactor({}, 0), 0.0f);
}

} // namespace
} // namespace Tarvo::StageKernel
