#include <vector>

#include <gtest/gtest.h>

#include "stage_v2/bonus/BigBonusMath.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

TEST(BigBonusMath, TheTryRuleRaisesToTheBaseAndSteersByTheFailLimit) {
    struct Case {
        int tries;
        bool win;
        int base, cap, nStep, bigCnt;
        bool failLimit;
        int maxFail;
        BigBonusStart want;
        const char* why;
    };
    const Case cases[] = {
        {0, true, 2, 4, -1, 0, false, -1, {2, true}, "raised to the base, the flag left alone"},
        {3, false, 2, 4, -1, 0, false, -1, {3, false}, "above the base: kept, flag left alone"},
        {0, false, 9, 4, -1, 0, false, -1, {4, false}, "a base past the objects is capped"},
        {2, false, 2, 4, -1, 0, true, -1, {2, true}, "no fail limit set: every try wins"},
        {3, true, 2, 4, -1, 0, true, 2, {3, false}, "one miss, one below the limit of 2"},
        {4, false, 2, 4, -1, 0, true, 2, {4, true}, "two misses, at the limit"},
        {1, false, 2, 4, 0, 3, false, -1, {3, true}, "the N-step mode's count, always a win"},
        {1, false, 2, 4, 0, 7, true, 9, {4, true}, "the mode's count is capped too"},
    };
    for (const Case& c : cases) {
        const BigBonusStart s = BigBonusTryRule(c.tries, c.win, c.base, c.cap, c.nStep, c.bigCnt, c.failLimit,
                                                c.maxFail);
        EXPECT_EQ(s.tryCount, c.want.tryCount) << c.why;
        EXPECT_EQ(s.win, c.want.win) << c.why;
    }
}

TEST(BigBonusMath, PicksAndTheirScaledShares) {
    EXPECT_EQ(BigBonusPicks(0, 5), 1);
    EXPECT_EQ(BigBonusPicks(3, 5), 3);
    EXPECT_EQ(BigBonusPicks(7, 5), 5);
    // The last two sum to exactly 1: left as they are; the last three pass it and are scaled down.
    std::vector<float> shares{0.1f, 0.2f, 0.25f, 0.75f};
    ScaleBigShares(shares, 2);
    EXPECT_FLOAT_EQ(shares[3], 0.75f);
    ScaleBigShares(shares, 3);
    EXPECT_FLOAT_EQ(shares[3], 0.625f);
    EXPECT_FLOAT_EQ(shares[0], 0.1f / 1.2f);
}

TEST(BigBonusMath, TheLadderKeepsThreeDigitsAndPaysAtLeastOneAtSetUp) {
    const std::vector<float> shares{0.0f, 0.1f, 0.5f};
    EXPECT_EQ(BigBonusLadder(shares, 3, 1234567.0f, true), (std::vector<int>{1, 123000, 617000}));
    EXPECT_EQ(BigBonusLadder(shares, 3, 1234567.0f, false), (std::vector<int>{0, 123000, 617000}));
    EXPECT_TRUE(BigBonusLadder(shares, 4, 1000.0f, true).empty()) << "fewer shares than entries";
    // Shown in the grade of the top entry, each with its three leading digits.
    std::vector<int> ladder{1234, 45678, 2345678};
    ShowBigLadder(ladder);
    EXPECT_EQ(ladder, (std::vector<int>{1230, 45600, 2340000}));
}

TEST(BigBonusMath, TheSteeringMovesTheBigPrizeOnlyWhereTheRulesSay) {
    const std::vector<float> values{0, 1, 2, 3}; // slot 3 holds the big prize
    // The win: the prize moves under the pick.
    std::vector<int> slots{3, 0, 1, 2};
    EXPECT_EQ(SteerBigWin(slots, values, 2), 0);
    EXPECT_EQ(slots, (std::vector<int>{1, 0, 3, 2}));
    EXPECT_EQ(SteerBigWin(slots, values, 2), 2) << "already there";
    // A miss on the prize trades it with the unpicked object over slot 0; a miss elsewhere keeps it.
    slots = {3, 0, 1, 2};
    EXPECT_EQ(SteerBigMiss(slots, values, {}, 2, nullptr), -1);
    EXPECT_EQ(SteerBigMiss(slots, values, {}, 0, nullptr), 1);
    EXPECT_EQ(slots, (std::vector<int>{0, 3, 1, 2}));
    // With the object over slot 0 picked already, the pick keeps the prize.
    EXPECT_EQ(SteerBigMiss(slots, values, {0}, 1, nullptr), -1);
    EXPECT_EQ(slots, (std::vector<int>{0, 3, 1, 2}));
    EXPECT_EQ(BigPrizeObject(slots, values), 1);
}

TEST(BigBonusMath, TheTryCountAfterAPlay) {
    EXPECT_EQ(BigTryAfterMiss(2, 4), 3);
    EXPECT_EQ(BigTryAfterMiss(4, 4), 4) << "at the cap";
    EXPECT_EQ(BigTryAfterWin(2, 5), 2);
    EXPECT_EQ(BigTryAfterWin(9, 5), 4);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
