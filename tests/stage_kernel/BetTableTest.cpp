#include "stage_kernel/BetTable.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

TEST(SpinBarBetTable, FourDoublingBetsOfLevelLinesAndRoomClass) {
    struct Case {
        int level;
        std::optional<int> lines;
        int roomClass;
        std::vector<float> bets;
    };
    const Case cases[] = {
        {7, 20, 1, {1400, 2800, 5600, 11200}},
        {6, 20, 1, {1200, 2400, 4800, 9600}},
        {8, 20, 1, {1600, 3200, 6400, 12800}},
        {7, 25, 1, {1750, 3500, 7000, 14000}},
        {7, 20, 0, {140, 280, 560, 1120}},
        {7, 20, 2, {14000, 28000, 56000, 112000}},
        {7, std::nullopt, 1, {100, 200, 400, 800}}, // no stage selected
        {500, 50, 3, {25'000'000, 50'000'000, 100'000'000, 200'000'000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BetTable(c.level, c.lines, c.roomClass), c.bets)
            << "level " << c.level << ", lines " << c.lines.value_or(-1) << ", class " << c.roomClass;
}

TEST(SpinBarBetTable, TheBaseIsTheFirstBetInWholeCoins) {
    EXPECT_EQ(BetBase(7, 20, 1), 1400);
    EXPECT_EQ(BetBase(7, std::nullopt, 5), 100);
    EXPECT_EQ(BetBase(1, 1, 0), 1);
    EXPECT_EQ(BetBase(999, 50, 6), std::int64_t{49'950'000'000});
    EXPECT_EQ(BetBase(0, 20, 2), 0);
    EXPECT_EQ(BetTable(0, 20, 2), (std::vector<float>{0, 0, 0, 0}));
}

} // namespace
} // namespace Tarvo::StageKernel
