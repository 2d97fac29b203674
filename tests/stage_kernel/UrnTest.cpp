#include "stage_kernel/Urn.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace Tarvo::StageKernel {
namespace {

using Counts = Urn::Counts;

TEST(Urn, ARefillCopiesTheWeightsAndCountsTheirSumAsDrawsLeft) {
    int remaining = 7;
    Counts counts{9, 9};
    EXPECT_EQ(Urn::Refill(remaining, counts, {3, 0, 2, 5}), 10);
    EXPECT_EQ(remaining, 10);
    EXPECT_EQ(counts, (Counts{3, 0, 2, 5}));
    EXPECT_TRUE(Urn::Consistent(remaining, counts));
    EXPECT_EQ(Urn::Refill(remaining, counts, {}), 0);
    EXPECT_TRUE(counts.empty());
}

TEST(Urn, EachDrawTakesTheSymbolWhoseRunningSumPassesIt) {
    // Running sums 3, 3, 5, 10: draws 0..2 are symbol 0, 3..4 symbol 2, 5..9 symbol 3; symbol 1 never.
    const int expected[] = {0, 0, 0, 2, 2, 3, 3, 3, 3, 3};
    for (int x = 0; x < 10; ++x) {
        Counts counts{3, 0, 2, 5};
        int remaining = 10;
        EXPECT_EQ(Urn::Take(remaining, counts, x), expected[x]) << "draw " << x;
        EXPECT_EQ(remaining, 9);
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 9);
    }
}

TEST(Urn, AWholeUrnGivesEachSymbolAsOftenAsItsWeightThenIsEmpty) {
    Counts counts;
    int remaining = 0;
    (void)Urn::Refill(remaining, counts, {4, 1, 3});
    std::vector<int> seen(3, 0);
    while (remaining > 0) {
        const int s = Urn::Take(remaining, counts, remaining / 2);
        ASSERT_GE(s, 0);
        ++seen[static_cast<std::size_t>(s)];
        EXPECT_TRUE(Urn::Consistent(remaining, counts));
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 1, 3}));
    EXPECT_EQ(counts, (Counts{0, 0, 0}));
}

TEST(Urn, ADrawPastTheCountsTakesNothing) {
    Counts counts{1, 1};
    int remaining = 5; // out of step: the counts hold two draws
    EXPECT_FALSE(Urn::Consistent(remaining, counts));
    EXPECT_EQ(Urn::Take(remaining, counts, 2), -1);
    EXPECT_EQ(remaining, 5);
    EXPECT_EQ(counts, (Counts{1, 1}));
    EXPECT_EQ(Urn::Take(remaining, counts, 1), 1);
    EXPECT_EQ(remaining, 4);
}

TEST(Urn, ANegativeCountIsWalkedInOrderAndNeverTaken) {
    // Running sums 2, 1, 5, 6: the first to pass the draw wins, even after the sum fell.
    Counts counts{2, -1, 4, 1};
    int remaining = 6;
    EXPECT_EQ(Urn::Take(remaining, counts, 1), 0);
    EXPECT_EQ(counts, (Counts{1, -1, 4, 1}));
    EXPECT_EQ(Urn::Take(remaining, counts, 3), 2); // sums 1, 0, 4, 5
    EXPECT_EQ(Urn::Take(remaining, counts, 3), 3); // sums 1, 0, 3, 4
    EXPECT_EQ(counts, (Counts{1, -1, 3, 0}));
    EXPECT_EQ(Urn::Take(remaining, counts, 3), -1); // sums 1, 0, 3, 3
    EXPECT_EQ(remaining, 3);
}

} // namespace
} // namespace Tarvo::StageKernel
