/*
 * Pins down the number helpers: digit counts and cuts, rounding to multiples, digits packed in one
 * number, and random draws from a bag of counts. In a bag, the value at an index says how often
 * that index may still be drawn; SelCntPick takes one away and refills from the original once
 * nothing is left. Many rows sit where int, float or 64-bit arithmetic would overflow or round.
 * Seeded generators make draws repeatable, and most draw checks hold whatever the seed. Helpers
 * that cannot give a result must report it, which Reports records.
 */
#include "core/util/UtilNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/base/SharedRandom.h"
#include "core/errors/ErrorCapture.h"
#include "engine/object/Engine.h"

using namespace Tarvo::Lib;

namespace {

class Reports {
public:
    std::vector<std::string> lines;

private:
    // The callback keeps this, so lines has to be declared first: it is then built before the
    // capture and destroyed after it.
    Tarvo::Lib::testing::ErrorCapture capture_{[this](const std::string& text) { lines.push_back(text); }};
};

constexpr UtilNumber::Refill kCopy = UtilNumber::Refill::CopyOverlap;

} // namespace

TEST(UtilNumber, FloatDigitCounts) {
    struct Case {
        std::int64_t value;
        int expected;
    };
    // Digits are counted on the float value: 99999999 has eight digits, but the nearest float is
    // 100000000, hence 9. The sign of -123 is not counted.
    const Case cases[] = {
        {0, 1}, {5, 1}, {10, 2}, {-123, 3}, {999, 3}, {123456, 6}, {99999999, 9}, {5000000000LL, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilNumber::Length(c.value), c.expected) << c.value;
        // The int form is tried only with values an int can hold; 5000000000 would change in the
        // cast.
        if (c.value >= INT_MIN && c.value <= INT_MAX) {
            EXPECT_EQ(UtilNumber::Length(static_cast<int>(c.value)), c.expected) << c.value;
        }
    }
}

TEST(UtilNumber, CutsOfTailAndHead) {
    struct Case {
        float source;
        int digit, tail, head;
    };
    // The tail cut zeroes that many trailing digits, the head cut keeps that many leading ones.
    // For 123456 a tail of 6 leaves 0, but 7 or 10 keeps the top digit, 100000. A head longer than
    // the number changes nothing. The tail cut returns 99 whole in both of its rows.
    const Case cases[] = {
        {123456.0f, 3, 123000, 123000},
        {123456.0f, 10, 100000, 123456},
        {123456.0f, 6, 0, 123456},
        {123456.0f, 7, 100000, 123456},
        {99.0f, 5, 99, 99},
        {99.0f, 1, 99, 90},
        {1000.0f, 3, 1000, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilNumber::CutNumberTail(c.source, c.digit), c.tail) << c.source << " tail " << c.digit;
        EXPECT_EQ(UtilNumber::CutNumberHead(c.source, c.digit), c.head) << c.source << " head " << c.digit;
    }
}

TEST(UtilNumber, CutGradesByDigitCount) {
    struct Case {
        float source;
        int len, expected;
    };
    // The grade rises at 7, 10 and 13 digits. A given length overrides the source, which is why 0
    // can reach grade 3; with -1 the source's own digits count, so 1234567 has seven and gets
    // grade 1.
    const Case cases[] = {
        {0, 6, 0},  {0, 7, 1},  {0, 9, 1},          {0, 10, 2},          {0, 12, 2},
        {0, 13, 3}, {0, 15, 3}, {123456.0f, -1, 0}, {1234567.0f, -1, 1}, {5e9f, -1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilNumber::FindCutGrade(c.source, c.len), c.expected) << c.source << " len " << c.len;
        EXPECT_EQ(UtilNumber::FindWheelCutGrade(c.source, c.len), c.expected);
    }
}

TEST(UtilNumber, FormattedAndExperienceNumbers) {
    EXPECT_EQ(UtilNumber::FormattedNumber(12345678, 1), 12300000);
    EXPECT_EQ(UtilNumber::FormattedNumber(7, 2), 7);
    EXPECT_EQ(UtilNumber::FormattedNumber(12000, 2), 10000); // 5 digits at grade 2 keep one
    EXPECT_EQ(UtilNumber::FormattedNumber(std::int64_t{5000000000LL}, 3), 5000000000LL);
    // The value is past INT_MAX, so the cut to the leading 543 must be done in 64 bits.
    EXPECT_EQ(UtilNumber::FormattedNumber(std::int64_t{5432109876LL}, 3), 5430000000LL);

    struct Case {
        std::int64_t source, expected;
    };
    // Cuts go downward and the step grows with the size: 12345 falls to a whole thousand, 1234567
    // to a whole ten thousand, 7654321098 to a whole ten million. 500 is below the smallest step
    // and becomes 0.
    const Case cases[] = {
        {12345, 12000}, {1234567, 1230000}, {500, 0}, {2030, 2000}, {230000, 230000}, {7654321098LL, 7650000000LL},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilNumber::ExpFormatNumber(c.source), c.expected) << c.source;
}

TEST(UtilNumber, PowersMaximaAndLevelFactor) {
    EXPECT_EQ(UtilNumber::Pow(2, 0), 1);
    EXPECT_EQ(UtilNumber::Pow(3, 4), 81);
    // A negative exponent gives 1 here, unlike LibMath::Pow, where 10^-1 is 0.
    EXPECT_EQ(UtilNumber::Pow(2, -3), 1);
    EXPECT_EQ(UtilNumber::Pow(10, 10), 10000000000LL); // 64 bits, no 32-bit wrap
    EXPECT_EQ(UtilNumber::FindMax(std::vector<std::int64_t>{}), INT64_MIN);
    EXPECT_EQ(UtilNumber::FindMax(std::vector<std::int64_t>{3, 6000000000LL, -1}), 6000000000LL);
    // lowest() is the most negative float. min() is the smallest positive one and would beat every
    // negative entry in a search for the maximum.
    EXPECT_EQ(UtilNumber::FindMax(std::vector<float>{}), std::numeric_limits<float>::lowest());
    EXPECT_EQ(UtilNumber::FindMax(std::vector<float>{-2.5f, -1.5f}), -1.5f);
    // Each of these three calls gives the largest of its arguments.
    EXPECT_EQ(UtilNumber::GetLevelFactor(5, 1, 10), 10);
    EXPECT_EQ(UtilNumber::GetLevelFactor(20, 1, 10), 20);
    EXPECT_EQ(UtilNumber::GetLevelFactor(-1, 30, 10), 30);
}

// Converting a float outside the target's range, or NaN, is undefined in C++, so the helpers must
// settle such input themselves and return the type's minimum. 3e9 is too large for an int but fits
// 64 bits; 1e19 fits neither.
TEST(UtilNumber, FloatTruncationHasNoUndefinedCases) {
    EXPECT_EQ(UtilNumber::TruncToInt(-2.7f), -2);
    EXPECT_EQ(UtilNumber::TruncToInt(3e9f), INT_MIN);
    EXPECT_EQ(UtilNumber::TruncToInt(std::nanf("")), INT_MIN);
    EXPECT_EQ(UtilNumber::TruncToInt(INFINITY), INT_MIN);
    EXPECT_EQ(UtilNumber::TruncToLong(3e9f), 3000000000LL);
    EXPECT_EQ(UtilNumber::TruncToLong(1e19f), INT64_MIN);
}

TEST(UtilNumber, PackedDigits) {
    EXPECT_EQ(UtilNumber::GetDigit(12345, 5, 0), 1);
    EXPECT_EQ(UtilNumber::GetDigit(12345, 5, 4), 5);
    // A position past the last reads 0, whereas UtilNet::GetMission falls back to the last pair.
    EXPECT_EQ(UtilNumber::GetDigit(12345, 5, 5), 0);
    EXPECT_EQ(UtilNumber::GetDigit(std::int64_t{9876543210LL}, 10, 1), 8);

    struct ResetCase {
        int set, maxlen, index, expected;
    };
    // Positions count from the left of maxlen places, not of the number itself. 345 in five places
    // is 00345, so index 0 is already 0 and index 2 holds the 3.
    const ResetCase resets[] = {
        {12345, 5, 0, 2345}, {12345, 5, 4, 12340}, {345, 5, 0, 345}, {345, 5, 2, 45}, {12345, 5, 7, 12345},
    };
    for (const auto& c : resets) {
        int set = c.set;
        UtilNumber::ResetDigit(set, c.maxlen, c.index, 0);
        EXPECT_EQ(set, c.expected) << c.set << " at " << c.index;
    }

    int set = 10000;
    UtilNumber::AddDigit(set, 5, 1, 2);
    EXPECT_EQ(set, 12000);

    RecordMap<int, std::int64_t> miGet{{100, 5000000000LL}};
    UtilNumber::AddDigit(miGet, 100, 3, 0, 2);
    // Index 0 of three places weighs 100, so 2 adds 200.
    EXPECT_EQ(miGet.Get(100, 0), 5000000200LL);
    // Recording starts only now, so the one report belongs to the missing key 200, which must not
    // be added to the map.
    Reports reports;
    UtilNumber::AddDigit(miGet, 200, 3, 0, 2);
    EXPECT_FALSE(miGet.Contains(200));
    EXPECT_EQ(reports.lines.size(), 1u);
}

TEST(UtilNumber, CountBagHandsOutEveryCountBeforeRefilling) {
    engine::SysRandom rnd(7);
    const std::vector<int> org{3, 0, 1, 2};
    std::vector<int> sel = org;
    for (int round = 0; round < 5; ++round) {
        std::map<int, int> drawn;
        // The counts add up to 6, so six draws empty the bag, and the first draw of the next round
        // triggers the refill.
        for (int i = 0; i < 6; ++i) drawn[UtilNumber::SelCntPick(sel, org, &rnd, kCopy)]++;
        // Index 1 has a count of 0 and must not be drawn, so the map may not hold that key at all.
        EXPECT_EQ(drawn, (std::map<int, int>{{0, 3}, {2, 1}, {3, 2}})) << "round " << round;
        EXPECT_EQ(sel, (std::vector<int>{0, 0, 0, 0}));
    }
}

TEST(UtilNumber, CountBagRefillsWhenEmpty) {
    engine::SysRandom rnd(3);
    const std::vector<int> org{2, 0, 1};
    std::vector<int> sel = org;
    std::map<int, int> drawn;
    for (int i = 0; i < 3; ++i) drawn[UtilNumber::SelCntPick(sel, org, &rnd, kCopy)]++;
    EXPECT_EQ(drawn, (std::map<int, int>{{0, 2}, {2, 1}}));
    const int fourth = UtilNumber::SelCntPick(sel, org, &rnd, kCopy);
    EXPECT_TRUE(fourth == 0 || fourth == 2);
    // The fourth draw refilled the bag to 3 and took one, which leaves 2.
    EXPECT_EQ(UtilNumber::GetSum(sel), 2);
}

TEST(UtilNumber, CountBagRefillModes) {
    struct Case {
        std::vector<int> sel, org;
        UtilNumber::Refill refill;
        int pick;
        std::vector<int> after;
    };
    // After any refill at most one index has a count, so the pick is certain for any seed.
    // CopyOverlap fills only the positions both vectors have: {5} into three places gives {5, 0,
    // 0}, and {0, 4} into one place brings just the 0, so nothing can be drawn.
    // ReplaceWhenLengthDiffers takes over the longer original, and equal lengths are still
    // refilled.
    const Case cases[] = {
        {{0, 0, 0}, {5}, UtilNumber::Refill::CopyOverlap, 0, {4, 0, 0}},
        {{0}, {0, 4}, UtilNumber::Refill::CopyOverlap, -1, {0}},
        {{0}, {0, 4}, UtilNumber::Refill::ReplaceWhenLengthDiffers, 1, {0, 3}},
        {{}, {0, 0, 1}, UtilNumber::Refill::ReplaceWhenLengthDiffers, 2, {0, 0, 0}},
        {{0, 0}, {0, 1}, UtilNumber::Refill::ReplaceWhenLengthDiffers, 1, {0, 0}},
        {{0, 2}, {9, 9}, UtilNumber::Refill::CopyOverlap, 1, {0, 1}}, // not empty: no refill
    };
    for (const auto& c : cases) {
        engine::SysRandom rnd(1);
        Reports reports;
        std::vector<int> sel = c.sel;
        EXPECT_EQ(UtilNumber::SelCntPick(sel, c.org, &rnd, c.refill), c.pick);
        EXPECT_EQ(sel, c.after);
        EXPECT_EQ(reports.lines.size(), c.pick == -1 ? 1u : 0u);
    }
}

TEST(UtilNumber, BagWithNothingToGiveReportsInsteadOfSpinning) {
    struct Case {
        std::vector<int> sel, org;
    };
    // Emptiness goes by the total, not by single entries: -1 + 1 is 0, so that bag counts as empty
    // although one index holds a count. A total below zero after the refill must also end in -1.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{}, {3}},         // nothing to copy into
        {{-1, 1}, {0, 0}}, // counts that cancel out
        {{-2}, {-5}},
    };
    for (const auto& c : cases) {
        engine::SysRandom rnd(1);
        Reports reports;
        std::vector<int> sel = c.sel;
        EXPECT_EQ(UtilNumber::SelCntPick(sel, c.org, &rnd, kCopy), -1);
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_EQ(reports.lines[0].rfind("count bag empty", 0), 0u);
    }
}

TEST(UtilNumber, PickWithATooLargeSumStillLandsInTheBag) {
    engine::SysRandom rnd(11);
    for (int i = 0; i < 20; ++i) {
        std::vector<int> sel{0, 1, 0};
        // The stated sum is far above the real total of 1, so a draw can land past every count;
        // the result must still be index 1, the only one with a count.
        EXPECT_EQ(UtilNumber::Pick(sel, 1000, &rnd), 1);
    }
    std::vector<int> huge{INT_MAX, INT_MAX, 1};
    // The total is 4294967295, which needs 64 bits; 2LL keeps the expected value from overflowing
    // as well.
    EXPECT_EQ(UtilNumber::GetSum(huge), 2LL * INT_MAX + 1);
    const int pick = UtilNumber::Pick(huge, UtilNumber::GetSum(huge), &rnd);
    EXPECT_TRUE(pick >= 0 && pick <= 2);
}

TEST(UtilNumber, BagWithoutAGeneratorDrawsFromTheSharedOne) {
    engine::Engine e; // the shared generator is the running engine's
    // Equal seeds give equal sequences, so matching picks show that the null generator draws from
    // the shared one.
    engine::SysRandom shared(42), same(42);
    SetSharedRandom(&shared);
    const std::vector<int> org{5, 5, 5, 5};
    std::vector<int> a = org, b = org;
    // Ten draws from a total of twenty, so no refill takes part in the comparison.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(UtilNumber::SelCntPick(a, org, nullptr, kCopy), UtilNumber::SelCntPick(b, org, &same, kCopy));
    }
    // The shared generator is a local, so it is withdrawn before it goes out of scope.
    SetSharedRandom(nullptr);
    EXPECT_NE(&SharedRandom(), &shared);
}

TEST(UtilNumber, NearestMultiples) {
    struct Row {
        float source;
        int multiplier;
        int expected;
    };
    // The quotient is rounded, not cut: -13 / 5 = -2.6 becomes -3 and gives -15.
    const std::vector<Row> rows = {
        {12.0f, 5, 10},   {13.0f, 5, 15}, {12.5f, 5, 10}, {17.5f, 5, 20}, // halves to the even quotient
        {-13.0f, 5, -15}, {0.4f, 1, 0},   {2.5f, 1, 2},   {3.5f, 1, 4},   {1234.0f, 100, 1200},
    };
    for (const Row& r : rows) EXPECT_EQ(UtilNumber::NearMultiple(r.source, r.multiplier), r.expected) << r.source;
    EXPECT_FLOAT_EQ(UtilNumber::NearMultiple10(1234.0f, 2), 1200.0f);
    // The second argument is a power of ten. 1250 / 100 = 12.5 goes to the even 12, while 12.51
    // goes up to 13.
    EXPECT_FLOAT_EQ(UtilNumber::NearMultiple10(1250.0f, 2), 1200.0f);
    EXPECT_FLOAT_EQ(UtilNumber::NearMultiple10(1251.0f, 2), 1300.0f);
    EXPECT_FLOAT_EQ(UtilNumber::NearMultiple10(3.14159f, -2), 3.14f);
    EXPECT_FLOAT_EQ(UtilNumber::NearMultiple10(7.0f, 0), 7.0f);
    // The multiple is 5 * 10^1 = 50: 1234 / 50 = 24.68 rounds to 25, giving 1250. Below, 0.37 /
    // 0.25 = 1.48 rounds to 1.
    EXPECT_FLOAT_EQ(UtilNumber::NearMultipleMulti10(1234.0f, 5, 1), 1250.0f);
    EXPECT_FLOAT_EQ(UtilNumber::NearMultipleMulti10(0.37f, 25, -2), 0.25f);

    Reports reports;
    // A zero multiplier has no multiples, so both forms return 0 and report once each.
    EXPECT_EQ(UtilNumber::NearMultiple(12.0f, 0), 0);
    EXPECT_FLOAT_EQ(UtilNumber::NearMultipleMulti10(12.0f, 0, 2), 0.0f);
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_EQ(reports.lines[0].rfind("divide by zero", 0), 0u);
}

TEST(UtilNumber, MinMaxAndWeightedSum) {
    const auto mm = UtilNumber::FindMinMax({4, -2, 9, 0});
    EXPECT_EQ(mm.max, 9);
    EXPECT_EQ(mm.min, -2);
    const auto one = UtilNumber::FindMinMax({7});
    EXPECT_EQ(one.max, 7);
    EXPECT_EQ(one.min, 7);
    // With no values the search limits come back untouched, so max lies below min, which cannot
    // happen with real input.
    const auto none = UtilNumber::FindMinMax({});
    EXPECT_EQ(none.max, INT_MIN);
    EXPECT_EQ(none.min, INT_MAX);

    EXPECT_EQ(UtilNumber::GetSelSum({}), 0);
    // Each entry is weighted by its position counted from one, so a zero entry still uses up a
    // weight: 3 + 0 + 6.
    EXPECT_EQ(UtilNumber::GetSelSum({3, 0, 2}), 3 * 1 + 0 * 2 + 2 * 3);
    EXPECT_EQ(UtilNumber::GetSelSum({INT_MAX, INT_MAX}), 3LL * INT_MAX); // 64 bits: no wrap
}

TEST(UtilNumber, PackedDigitsOfALongNumber) {
    std::int64_t set = 10000;
    UtilNumber::AddDigit(set, 5, 1, 2);
    EXPECT_EQ(set, 12000);
    std::int64_t big = 5'000'000'000LL;
    UtilNumber::AddDigit(big, 10, 0, 1); // the weight of the leftmost of ten digits, 10^9
    EXPECT_EQ(big, 6'000'000'000LL);
    // Reading the same position back shows that GetDigit and AddDigit agree on its weight.
    EXPECT_EQ(UtilNumber::GetDigit(big, 10, 0), 6);
    std::int64_t past = 777;
    UtilNumber::AddDigit(past, 3, 3, 5); // a position past the last weighs nothing
    EXPECT_EQ(past, 777);
}
