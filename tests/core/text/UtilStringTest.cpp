#include "core/text/UtilString.h"

#include "core/util/Culture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

const std::string kCoin(UtilString::coinIconStr);
constexpr std::int64_t kTera = 1'000'000'000'000LL;

// Every case reads the texts in English grouping ("," for thousands, "." for decimals).
class UtilStringTest : public ::testing::Test {
protected:
    void SetUp() override { Culture::SetCurrent(*Culture::Find("en-US")); }
};

TEST_F(UtilStringTest, MoneyTexts) {
    struct Row {
        std::int64_t value;
        bool sign;
        const char* country;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {0, false, "", "0"},
        {999, false, "", "999"},
        {1000, false, "", "1,000"},
        {1234567, false, "", "1,234,567"},
        {kTera, false, "", "1,000,000,000,000"},
        {-1234567, false, "", "-1,234,567"},
        {1234567, true, "kr", "\uFFE61,234,567"},
        {1234567, true, "KR", kCoin + "1,234,567"}, // the country is compared as written
        {1234567, true, "us", "$1,234,567"},
        {1234567, true, "", kCoin + "1,234,567"},
        {kTera, true, "jp", kCoin + "1,000,000,000,000"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UtilString::MoneyFormat(r.value, r.sign, r.country), r.expected) << r.value;
        if (r.value >= INT32_MIN && r.value <= INT32_MAX) {
            EXPECT_EQ(UtilString::MoneyFormat(static_cast<int>(r.value), r.sign, r.country), r.expected);
        }
    }
    EXPECT_EQ(UtilString::MoneyFormat(2.5f, true, "us"), "$2.50");
    EXPECT_EQ(UtilString::MoneyFormat(1234.567f), "1234.57");
    EXPECT_EQ(UtilString::MoneyUnit("KR"), "\uFFE6");
    EXPECT_EQ(UtilString::MoneyUnit("kr"), "\uFFE6");
    EXPECT_EQ(UtilString::MoneyUnit("us"), "$");
    EXPECT_EQ(UtilString::MoneyUnit(""), "$");
}

TEST_F(UtilStringTest, ShortenedByTrailingZerosAndWithPoint) {
    struct Row {
        int money;
        bool haspoint;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {0, true, "0"},
        {999, true, "999"},
        {1000, true, "1K"},
        {1500, true, "1.5K"},
        {1234567, true, "1.23M"},
        {999999, true, "1000K"},
        {-5000, true, "-5,000"},
        {2000000000, true, "2B"},
        {2100000000, true, "2.1B"},
        {2500000, false, "2500K"},
        {3000000, false, "3M"},
        {1500, false, "1500"},
        {1234567, false, "1234567"},
        {999, false, "999"},
        {0, false, "0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(UtilString::BigMoneyFormat(r.money, r.haspoint), r.expected) << r.money << " " << r.haspoint;
    EXPECT_EQ(UtilString::BigMoneyFormat_old(3000000, true), "3M");
    EXPECT_EQ(UtilString::BigMoneyFormat_old(3000000, false), "3000000");
}

// Near the top of the int range the single-precision amount rounds up to 2^31: it still reads as a
// positive amount, never as a wrapped negative one.
TEST_F(UtilStringTest, TopOfTheIntRangeStaysPositive) {
    struct Row {
        int money;
        bool haspoint;
        const char* expected;
        const char* old;
    };
    const std::vector<Row> rows = {
        {INT32_MAX, true, "2.15B", "2.15B"},
        {INT32_MAX, false, "2147483648", "2147483648"},
        {2147483584, true, "2.15B", "2.15B"}, // the last float below 2^31
        {2147483584, false, "2147483648", "2147483648"},
        {2147483520, false, "2147483520", "2147483520"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UtilString::BigMoneyFormat(r.money, r.haspoint), r.expected) << r.money << " " << r.haspoint;
        EXPECT_EQ(UtilString::BigMoneyFormat_old(r.money, r.haspoint), r.old) << r.money << " " << r.haspoint;
    }
}

TEST_F(UtilStringTest, ShortenedToSignificantDigits) {
    struct Row {
        std::int64_t money;
        int length;
        const char* as32; // the 32-bit form
        const char* as64; // the 64-bit form always writes "#,##0.##"
    };
    const std::vector<Row> rows = {
        {0, 3, "0", "0"},
        {999, 3, "999", "999"},
        {1000, 3, "1.0K", "1K"},
        {1500, 3, "1.5K", "1.5K"},
        {12345, 3, "12K", "12.3K"},
        {1234567, 3, "1.2M", "1.23M"},
        {12345678, 3, "12M", "12.3M"},
        {123456789, 3, "123M", "123M"},
        {-1234567, 3, "-1,234,567", "-1,234,567"},
        {99999, 5, "99,999", "99,999"},
        {123456, 5, "123.5K", "123.46K"},
        {1234567, 6, "1,234.6K", "1,234.57K"},
        {999999, 6, "999,999", "999,999"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UtilString::BigMoneyFormat(static_cast<int>(r.money), r.length), r.as32) << r.money;
        EXPECT_EQ(UtilString::BigMoneyFormat(r.money, r.length), r.as64) << r.money;
    }
}

// Amounts of 10^12 and more stay in billions instead of asking for a fifth suffix.
TEST_F(UtilStringTest, TrillionsStayInBillions) {
    EXPECT_EQ(UtilString::BigMoneyFormat(kTera, 3), "1,000B");
    EXPECT_EQ(UtilString::BigMoneyFormat(kTera, 6), "1,000B");
    EXPECT_EQ(UtilString::BigMoneyFormat(kTera), "1000B");
    // Far past that the single-precision steps blur the last digits, but the suffix stays in the table.
    for (std::int64_t money : {kTera * 1000, INT64_MAX}) {
        EXPECT_EQ(UtilString::BigMoneyFormat(money, 3).back(), 'B');
        EXPECT_EQ(UtilString::BigMoneyFormat(money).back(), 'B');
    }
    std::int64_t big = kTera;
    EXPECT_EQ(UtilString::NumberFormat(big, 4), "1,000B"); // a grade past "B" shows billions
    EXPECT_EQ(big, kTera);
}

TEST_F(UtilStringTest, ShortenedFromOneThousand) {
    struct Row {
        std::int64_t money;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1K"},
        {1234567, "1.23M"},
        {-1234567, "-1,234,567"},
        {5'000'000'000LL, "5B"},
    };
    for (const Row& r : rows) EXPECT_EQ(UtilString::BigMoneyFormat(r.money), r.expected) << r.money;
}

TEST_F(UtilStringTest, GradeFormats) {
    struct Row {
        std::int64_t source;
        int grade;
        bool comma;
        const char* expected;
        std::int64_t shown; // written back by the reference forms
    };
    const std::vector<Row> rows = {
        {1234567, 1, true, "1,230K", 1230000},
        {1234567, 2, true, "1M", 1230000},
        {1234567, 1, false, "1230K", 1230000},
        {500000, 2, true, "0.5M", 500000},
        {50000, 2, true, "0", 0},
        {0, 0, true, "0", 0},
        {0, 2, true, "0", 0},
        {-5000, 1, true, "0", 0},
        {7, 0, true, "7", 7},
        {1234, 0, true, "1,230", 1230},
        {999, 1, true, "0.9K", 900},
        {5'432'109'876LL, 3, true, "5B", 5'430'000'000LL},
        {kTera, 3, true, "1,000B", kTera},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UtilString::NumberFormat(r.source, r.grade, r.comma), r.expected) << r.source;
        if (!r.comma) continue;
        std::int64_t ref64 = r.source;
        EXPECT_EQ(UtilString::NumberFormat(ref64, r.grade), r.expected);
        EXPECT_EQ(ref64, r.shown) << r.source;
        if (r.source > INT32_MAX) continue;
        int ref32 = static_cast<int>(r.source);
        EXPECT_EQ(UtilString::NumberFormat(ref32, r.grade), r.expected);
        EXPECT_EQ(ref32, r.shown) << r.source;
        float refF = static_cast<float>(r.source) + 0.7f;
        EXPECT_EQ(UtilString::NumberFormat(refF, r.grade), r.expected);
        EXPECT_EQ(refF, static_cast<float>(r.shown));
    }
    EXPECT_EQ(UtilString::NumberFormat(1234567, -1, true), "1,230,000"); // a negative grade shows units
}

// The amounts every coin text must survive, through every 64-bit form.
TEST_F(UtilStringTest, AmountTableThroughEveryForm) {
    struct Row {
        std::int64_t amount;
        const char *signedUs, *big, *big3, *big6, *grade0, *grade1, *grade2, *grade3, *grade1NoComma;
    };
    const std::vector<Row> rows = {
        {0, "$0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {999, "$999", "999", "999", "999", "999", "0.9K", "0", "0", "0.9K"},
        {1000, "$1,000", "1,000", "1K", "1,000", "1,000", "1K", "0", "0", "1K"},
        {1234567, "$1,234,567", "1.23M", "1.23M", "1,234.57K", "1,230,000", "1,230K", "1M", "0", "1230K"},
        {kTera, "$1,000,000,000,000", "1000B", "1,000B", "1,000B", "1,000,000,000,000", "1,000,000,000K", "1,000,000M",
         "1,000B", "1000000000K"},
        {-1234567, "$-1,234,567", "-1,234,567", "-1,234,567", "-1,234,567", "0", "0", "0", "0", "0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UtilString::MoneyFormat(r.amount, true, "us"), r.signedUs) << r.amount;
        EXPECT_EQ(UtilString::BigMoneyFormat(r.amount), r.big) << r.amount;
        EXPECT_EQ(UtilString::BigMoneyFormat(r.amount, 3), r.big3) << r.amount;
        EXPECT_EQ(UtilString::BigMoneyFormat(r.amount, 6), r.big6) << r.amount;
        const char* graded[] = {r.grade0, r.grade1, r.grade2, r.grade3};
        for (int g = 0; g < 4; ++g) EXPECT_EQ(UtilString::NumberFormat(r.amount, g, true), graded[g]) << r.amount;
        EXPECT_EQ(UtilString::NumberFormat(r.amount, 1, false), r.grade1NoComma) << r.amount;
    }
}

TEST_F(UtilStringTest, DigitCountsAndFirstDigit) {
    const std::vector<std::pair<int, int>> zeros = {{0, 1},    {5, 0},       {-50, 0},  {10, 1},
                                                    {1000, 3}, {2500000, 5}, {1234, 0}, {1000000000, 9}};
    for (auto [n, expected] : zeros) EXPECT_EQ(UtilString::ZeroDigitCount(n), expected) << n;
    EXPECT_EQ(UtilString::DigitCount(0), 1);
    EXPECT_EQ(UtilString::DigitCount(7), 1);
    EXPECT_EQ(UtilString::DigitCount(12345), 5);
    EXPECT_EQ(UtilString::DigitCount(-3), 0);
    EXPECT_EQ(UtilString::DigitCount(kTera), 13);

    EXPECT_EQ(UtilString::FindFirstNum("US$1.99"), 3);
    EXPECT_EQ(UtilString::FindFirstNum("free"), -1);
    EXPECT_EQ(UtilString::FindFirstNum(""), -1);
    EXPECT_EQ(UtilString::FindFirstNum("\u20A91,200"), 3); // after the three bytes of the won sign
    EXPECT_EQ(UtilString::FindFirstNum("US$ \u0663\u066B\u0669\u0669"), 4);
}

TEST_F(UtilStringTest, GroupingFollowsTheCulture) {
    Culture dot;
    dot.groupSeparator = ".";
    dot.decimalSeparator = ",";
    Culture::SetCurrent(dot);
    EXPECT_EQ(UtilString::MoneyFormat(1234567), "1.234.567");
    EXPECT_EQ(UtilString::BigMoneyFormat(1234567, true), "1,23M");
    EXPECT_EQ(UtilString::BigMoneyFormat(static_cast<std::int64_t>(1234567), 3), "1,23M");
    EXPECT_EQ(UtilString::BigMoneyFormat(1234567, 3), "1.2M"); // this form always writes "."
}

} // namespace
} // namespace Tarvo::Lib
