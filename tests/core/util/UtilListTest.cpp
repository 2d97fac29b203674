/*
 * Checks the list helpers of UtilList: the two forms of Copy, searching and counting, the matching
 * of notices, and Shuffle. The shuffle tests set the engine clock first, because the order is
 * seeded from its milliseconds. With the clock fixed they give the same result on each run and can
 * compare whole orders.
 */
#include "core/util/UtilList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/records/notice/WinData.h"
#include "engine/base/Clock.h"

using namespace Tarvo::Lib;

namespace {

// Gives 0 to n - 1, so each value equals its index and a moved element shows at once. n must not
// be negative, as the cast would make it a huge size.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Tests that fix the UTC clock (the test fixture puts the system clock back after each).
class FixedClock : public ::testing::Test {};

struct Noti {
    std::int64_t stDayHM = 0;
    std::string ment;
};

} // namespace

TEST(UtilList, CopyLeavesExactlyTheSource) {
    std::vector<int> target{9, 9, 9, 9};
    UtilList::Copy(std::vector<int>{1, 2}, target);
    EXPECT_EQ(target, (std::vector<int>{1, 2}));
    // Copying a list onto itself must keep it; clearing the target first would also empty the
    // source.
    UtilList::Copy(target, target);
    EXPECT_EQ(target, (std::vector<int>{1, 2}));
}

// The array form appends, keeping what the list holds.
TEST(UtilList, CopyOfAnArrayAppends) {
    std::vector<int> target{9};
    const int source[] = {1, 2, 3};
    UtilList::Copy(source, target);
    EXPECT_EQ(target, (std::vector<int>{9, 1, 2, 3}));
    UtilList::Copy(std::span<const int>(), target);
    EXPECT_EQ(target, (std::vector<int>{9, 1, 2, 3}));
    // Its own elements appended to itself, however the list grows meanwhile.
    target.shrink_to_fit();
    // Appending four elements to a full list moves its storage while the span still points at the
    // old one, so the source has to be read in a way that survives the move.
    UtilList::Copy(std::span<const int>(target), target);
    EXPECT_EQ(target, (std::vector<int>{9, 1, 2, 3, 9, 1, 2, 3}));
    std::vector<std::string> names;
    const std::array<std::string, 2> more{"a", "b"};
    UtilList::Copy(std::span<const std::string>(more), names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(UtilList, ContainsCountAndLocate) {
    EXPECT_TRUE(UtilList::Contains({3, 7}, {9, 7}));
    EXPECT_FALSE(UtilList::Contains({3}, {4}));
    EXPECT_FALSE(UtilList::Contains({}, {4}));
    EXPECT_EQ(UtilList::CountElement(std::vector<int>{1, 5, 1, 1}, 1), 3);
    EXPECT_EQ(UtilList::CountElement(std::vector<int>{}, 1), 0);
    // Indices come back in ascending order, and no match gives an empty list and not -1.
    EXPECT_EQ(UtilList::FindAllIndexof(std::vector<int>{1, 5, 1, 1}, 1), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(UtilList::FindAllIndexof(std::vector<int>{1, 5}, 4).empty());
}

TEST(UtilList, NoticeWithTheSameStartIsFoundWhateverItsText) {
    const std::vector<Noti> held{{202612270900, "maintenance"}, {202612271200, "event"}};
    // The first probe shares only stDayHM with a held notice and the second only ment, which shows
    // that stDayHM alone decides.
    EXPECT_TRUE(UtilList::NotiContains(held, Noti{202612270900, "other text"}));
    EXPECT_FALSE(UtilList::NotiContains(held, Noti{202612271000, "maintenance"}));
}

// A win notice is the same one when both its time and its player's name match.
TEST(UtilList, WinNoticeNeedsTheSameTimeAndName) {
    WinData held;
    held.ti = 1798367400;
    held.name = "lucky";
    held.tCoin = 5000000;
    const std::vector<WinData> list{held};
    struct Row {
        std::int64_t ti;
        const char* name;
        bool found;
    };
    // Two of the rows differ from the held notice in just one member, so each half of the rule is
    // tested alone.
    for (const Row& r :
         {Row{1798367400, "lucky", true}, Row{1798367400, "other", false}, Row{1798367401, "lucky", false}}) {
        WinData w;
        w.ti = r.ti;
        w.name = r.name;
        w.tCoin = 1; // the amount plays no part
        EXPECT_EQ(UtilList::NotiContains(list, w), r.found) << r.ti << " " << r.name;
    }
    EXPECT_FALSE(UtilList::NotiContains(std::vector<WinData>{}, held));
}

TEST_F(FixedClock, ShuffleMovesOnlyTheRangeAndKeepsTheElements) {
    engine::Clock::SetUtcMs(1798300000123);
    struct Case {
        int start, end;
    };
    // The end is exclusive and -1 stands for the whole length. {5, 5} and {9, 10} leave nothing to
    // reorder, while {-3, 4} and {6, 99} are cut to 0..4 and 6..10.
    const Case cases[] = {{2, 8}, {0, -1}, {0, 1}, {5, 5}, {9, 10}, {-3, 4}, {6, 99}};
    for (const auto& c : cases) {
        std::vector<int> v = Iota(10);
        UtilList::Shuffle(v, c.start, c.end);
        const int lo = std::max(c.start, 0), hi = (c.end == -1 || c.end > 10) ? 10 : c.end;
        for (int i = 0; i < 10; ++i)
            if (i < lo || i >= hi) {
                EXPECT_EQ(v[static_cast<std::size_t>(i)], i) << c.start << ".." << c.end;
            }
        // Sorting must give 0 to 9 again, so no element was lost or doubled by the swaps.
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(10));
    }
}

TEST_F(FixedClock, ShufflesInTheSameMillisecondAgreeAndOthersDiffer) {
    engine::Clock::SetUtcMs(1798300000456);
    std::vector<int> a = Iota(12), b = Iota(12);
    // Each call seeds anew and does not carry on an earlier random sequence, so two equal lists
    // shuffled at the same clock value agree.
    UtilList::Shuffle(a, 0, -1);
    UtilList::Shuffle(b, 0, -1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(UtilList::ShuffleSeed(), 456);

    // The 50 clock values give 50 different seeds, and the set drops repeated orders. More than 40
    // must remain, which leaves room for a few seeds that happen to agree.
    std::set<std::vector<int>> orders;
    for (int ms = 0; ms < 50; ++ms) {
        engine::Clock::SetUtcMs(1798300000000 + ms);
        std::vector<int> v = Iota(12);
        UtilList::Shuffle(v, 0, -1);
        orders.insert(v);
    }
    EXPECT_GT(orders.size(), 40u);
    // 1798300001456 and 1798300000456 both leave 456 after division by 1000. The seed thus has at
    // most 1000 values, and one list cannot come out in more orders than that.
    engine::Clock::SetUtcMs(1798300001456); // a second later, the same millisecond: the same order
    std::vector<int> c = Iota(12);
    UtilList::Shuffle(c, 0, -1);
    EXPECT_EQ(c, a);
}
