/*
 * Pins the edge behaviour of the UtilArray helpers with small literal arrays: range searches,
 * copies between unequal lengths, clearing and totals, lookups, index stepping and the expansion
 * of counts into indices. The tests share no state with each other. Where a helper writes through
 * a reference, the same variable is checked after the call or handed on to the next one.
 */
#include "core/util/UtilArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <limits>
#include <vector>

#include "engine/base/Clock.h"

using namespace Tarvo::Lib;

TEST(UtilArray, ContainsOverARange) {
    const std::vector<int> v{1, 2, 3, 4, 5};
    struct Case {
        int objective, start, end;
        bool expected;
    };
    // The end index is inclusive and may lie past the array: 3 sits at index 2 and is found in
    // 0..2, while 4 at index 3 is not. A negative start is not raised to 0 but gives false, even
    // though 1 sits at index 0.
    const Case cases[] = {
        {5, 2, 10, true}, {3, 2, 10, true}, {2, 2, 10, false}, {1, -1, 4, false}, {4, 0, 2, false}, {3, 0, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtilArray::Contains(v, c.objective, c.start, c.end), c.expected)
            << c.objective << " in " << c.start << ".." << c.end;
    EXPECT_TRUE(UtilArray::Contains(std::vector<std::vector<int>>{{1}, {7, 8}}, 8));
    EXPECT_TRUE(UtilArray::Contains(std::vector<int>{3, 7}, std::vector<int>{9, 7}));
    EXPECT_FALSE(UtilArray::Contains(std::vector<int>{}, std::vector<int>{9, 7}));
    // The last argument picks a position within a group, not the group: 3 sits at groups[0][1]. 4
    // sits at groups[1][0], and that group has no position 1, which counts as no match.
    const std::vector<std::vector<std::vector<int>>> groups{{{1}, {2, 3}}, {{4}}};
    EXPECT_TRUE(UtilArray::ContainsSub(groups, 3, 1));
    EXPECT_FALSE(UtilArray::ContainsSub(groups, 4, 1));
}

TEST(UtilArray, CopiesTouchOnlyTheOverlap) {
    std::vector<int> target{0, 0, 0, 0, 0};
    UtilArray::Copy(std::vector<int>{1, 2, 3}, target);
    EXPECT_EQ(target, (std::vector<int>{1, 2, 3, 0, 0}));
    std::vector<int> shortTarget{0};
    UtilArray::Copy(std::vector<int>{1, 2, 3}, shortTarget);
    EXPECT_EQ(shortTarget, (std::vector<int>{1}));

    // Unlike with Copy, a row shorter than its source grows to fit, so {} becomes {1, 2}. A longer
    // row keeps its tail.
    std::vector<std::vector<int>> rows{{}, {9}, {9, 9, 9}};
    UtilArray::CopySubArray(std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}, rows);
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 9, 9}}));

    std::vector<int> sums{1, 1};
    UtilArray::Add(std::vector<int>{2, 3, 4}, sums);
    EXPECT_EQ(sums, (std::vector<int>{3, 4}));
}

TEST(UtilArray, ClearsSumsAndMaxima) {
    std::vector<std::vector<int>> rows{{1, 2}, {3}};
    UtilArray::ClearSubArray(rows);
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{0, 0}, {0}}));
    UtilArray::ClearSubList(rows);
    EXPECT_EQ(UtilArray::SubCount(rows), 0);
    std::vector<int> v{4, 5};
    UtilArray::ArrInit(v, 7);
    EXPECT_EQ(v, (std::vector<int>{7, 7}));

    // Two INT_MAX need more than 32 bits, so ints must be summed in a wider type.
    EXPECT_EQ(UtilArray::Sum(std::vector<int>{INT_MAX, INT_MAX}), 2LL * INT_MAX);
    EXPECT_FLOAT_EQ(UtilArray::Sum(std::vector<float>{0.5f, 0.25f}), 0.75f);
    // With nothing to compare, the lowest value of the element type comes back. For float that is
    // lowest(), as min() would be the smallest positive normal number.
    EXPECT_EQ(UtilArray::MaxValue(std::vector<int>{}), INT_MIN);
    EXPECT_EQ(UtilArray::MaxValue(std::vector<std::int64_t>{}), INT64_MIN);
    EXPECT_EQ(UtilArray::MaxValue(std::vector<float>{}), std::numeric_limits<float>::lowest());
    EXPECT_EQ(UtilArray::MaxValue(std::vector<int>{-3, 8, 2}), 8);
    EXPECT_TRUE(UtilArray::IsEmpty({}));
    EXPECT_TRUE(UtilArray::IsEmpty({0, -1}));
    EXPECT_FALSE(UtilArray::IsEmpty({0, 1}));
}

TEST(UtilArray, LevelsIndicesAndLastCounts) {
    // The result is the number of thresholds passed: 25 is beyond 10 and 20, giving 2. Above the
    // last threshold it equals the length, which is not a valid index.
    EXPECT_EQ(UtilArray::FindLevel({10, 20, 30}, 25), 2);
    EXPECT_EQ(UtilArray::FindLevel({10, 20, 30}, 40), 3);
    EXPECT_EQ(UtilArray::FindIndex(std::vector<int>{4, 5, 5}, 5), 1);
    EXPECT_EQ(UtilArray::FindIndex(std::vector<int>{4}, 5), -1);

    struct Case {
        std::vector<int> source;
        int index, expected;
    };
    // The nearest non-zero count at or before the index wins: {2, 0, 6, 0} from index 3 steps back
    // to 6. Negative counts are non-zero too, and an index past the end gives 0.
    const Case cases[] = {
        {{3, 0, 0}, 2, 3}, {{0, 0, 5}, 1, 0}, {{-1, 0}, 1, -1}, {{3, 4}, 1, 4}, {{3, 4}, 2, 0}, {{2, 0, 6, 0}, 3, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilArray::GetLastCount(c.source, c.index), c.expected) << c.index;
}

TEST(UtilArray, IndexSteppingStaysInsideTheArray) {
    const std::vector<int> arr{7, 8, 9};
    int i = 2;
    // Each call moves i itself, so the order of these lines matters. IncreaseIndex stops at the
    // last index, the circle form wraps to 0, and ChangeIndex leaves i alone when the wanted index
    // is out of range.
    EXPECT_EQ(UtilArray::IncreaseIndex(arr, i), 2);
    EXPECT_EQ(UtilArray::IncreaseIndexCircle(arr, i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(UtilArray::IncreaseIndex(arr, i), 1);
    EXPECT_EQ(UtilArray::ChangeIndex(arr, i, 3), 1);
    EXPECT_EQ(UtilArray::ChangeIndex(arr, i, -1), 1);
    EXPECT_EQ(UtilArray::ChangeIndex(arr, i, 2), 2);
}

TEST(UtilArray, CountTablesBecomeIndexSequences) {
    std::vector<int> list{9};
    // Each index is appended as often as its count says: {2, 0, 1} gives 0, 0, 2 behind the 9
    // already held.
    UtilArray::IndexToList({2, 0, 1}, list, false);
    EXPECT_EQ(list, (std::vector<int>{9, 0, 0, 2}));

    std::deque<int> queue{7};
    UtilArray::IndexToQueue({3, 1, 2}, queue);
    ASSERT_EQ(queue.size(), 7u);
    EXPECT_EQ(queue.front(), 7);
    // Only the counts are checked behind the old front element, so the order of the six new
    // entries is left open.
    EXPECT_EQ(std::count(queue.begin() + 1, queue.end(), 0), 3);
    EXPECT_EQ(std::count(queue.begin() + 1, queue.end(), 1), 1);
    EXPECT_EQ(std::count(queue.begin() + 1, queue.end(), 2), 2);
}

TEST(UtilArray, ShuffleOfOneElementChangesNothing) {
    std::vector<int> v{5, 6};
    UtilArray::Shuffle(v, 0, 1);
    EXPECT_EQ(v, (std::vector<int>{5, 6}));
    std::vector<int> one{5};
    UtilArray::Shuffle(one, 0, -1);
    EXPECT_EQ(one, (std::vector<int>{5}));
    UtilArray::Swap(v, 0, 1);
    EXPECT_EQ(v, (std::vector<int>{6, 5}));
}
