/*
 * Checks how numbers, text and booleans turn into display text under a culture, and how the
 * current culture is picked from a setting or the locale. Tables of values, formats and expected
 * texts go through ToString, while composite strings with numbered items go through FormatIn,
 * which takes its culture as an argument, or Format, which uses the current one. WholeNumber is
 * held against the N0 text, so the two paths must agree. The current culture is shared state: the
 * separator test and the device culture test change it, and the others pass a culture explicitly
 * and do not depend on it.
 */
#include "core/text/TextFormat.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Lib {
namespace {

// Returned by value, so a test can change separators or group sizes on its own copy without
// touching the known culture.
Culture English() { return *Culture::Find("en-US"); }

// A culture with the separators the other way round, to show every format takes them from the culture.
Culture DotGrouping() {
    Culture c;
    c.name = "test-dot";
    c.groupSeparator = ".";
    c.decimalSeparator = ",";
    // Puts a space before the percent sign: 0.5 with P0 gives "50 %" here and "50%" in English.
    c.percentSpaced = true;
    return c;
}

struct Case {
    // Keeps the type of the literal, which the results depend on: 0.1f without a format must give
    // "0.1", whereas the same number widened to double would show the float's error digits.
    FormatArg value;
    const char* format;
    const char* expected;
};

// Rounding works on the decimal digits a value is written with, not on its binary value: 1.005f is
// stored slightly below 1.005, yet "0.##" gives 1.01. A value that rounds to zero loses its sign,
// so -0.4 with N0 is "0". A carry may add a digit, as 999.999f becomes "1000". Text ignores a
// numeric format. The largest unsigned 64-bit value must come out exact, so it cannot pass through
// a double or a signed integer.
TEST(TextFormat, AmountsThroughEveryFormat) {
    const long long tera = 1'000'000'000'000LL;
    const std::vector<Case> cases = {
        // grouped whole numbers
        {0, "N0", "0"},
        {999, "N0", "999"},
        {1000, "N0", "1,000"},
        {1234567, "N0", "1,234,567"},
        {tera, "N0", "1,000,000,000,000"},
        {-1234567, "N0", "-1,234,567"},
        {0, "n0", "0"},
        {999, "n0", "999"},
        {1000, "n0", "1,000"},
        {1234567, "n0", "1,234,567"},
        {tera, "n0", "1,000,000,000,000"},
        {-1000, "n0", "-1,000"},
        {1234.5, "N0", "1,235"},
        {-0.4, "N0", "0"},
        {2.5f, "n0", "3"},
        // one decimal: a dropped half goes away from zero
        {0, "N1", "0.0"},
        {999, "N1", "999.0"},
        {1234567, "N1", "1,234,567.0"},
        {tera, "N1", "1,000,000,000,000.0"},
        {2.25, "N1", "2.3"},
        {-2.25, "N1", "-2.3"},
        {1.05f, "N1", "1.1"},
        {1.5f, "N1", "1.5"},
        {0.95, "N1", "1.0"},
        {-0.04, "N1", "0.0"},
        // "N" alone: the culture's two decimals
        {1.5, "N", "1.50"},
        {1234567, "N", "1,234,567.00"},
        // two digits at least
        {0, "D2", "00"},
        {5, "D2", "05"},
        {59, "D2", "59"},
        {999, "D2", "999"},
        {-5, "D2", "-05"},
        {tera, "D2", "1000000000000"},
        // at most two decimals, trailing zeros dropped
        {0, "0.##", "0"},
        {999, "0.##", "999"},
        {1000, "0.##", "1000"},
        {1234567, "0.##", "1234567"},
        {tera, "0.##", "1000000000000"},
        {1.5f, "0.##", "1.5"},
        {1.234567f, "0.##", "1.23"},
        {999.999f, "0.##", "1000"},
        {1.005f, "0.##", "1.01"},
        {-1.234, "0.##", "-1.23"},
        {-0.001, "0.##", "0"},
        // grouped without a leading zero
        {0, "#,###", ""},
        {999, "#,###", "999"},
        {1000, "#,###", "1,000"},
        {1234567, "#,###", "1,234,567"},
        {tera, "#,###", "1,000,000,000,000"},
        {-1234, "#,###", "-1,234"},
        // grouped with up to two decimals
        {0, "#,##0.##", "0"},
        {999, "#,##0.##", "999"},
        {1234.5, "#,##0.##", "1,234.5"},
        {1234567, "#,##0.##", "1,234,567"},
        {tera, "#,##0.##", "1,000,000,000,000"},
        {12.3f, "#,##0.##", "12.3"},
        {1.23f, "#,##0.##", "1.23"},
        {-1234.567, "#,##0.##", "-1,234.57"},
        // at most one decimal
        {0, "0.#", "0"},
        {0.5f, "0.#", "0.5"},
        {0.05, "0.#", "0.1"},
        {0.04, "0.#", "0"},
        {1230, "0.#", "1230"},
        {-0.04, "0.#", "0"},
        {-2.25, "0.#", "-2.3"},
        // exactly two decimals
        {0, "0.00", "0.00"},
        {5, "0.00", "5.00"},
        {1.995, "0.00", "2.00"},
        {-1.5f, "0.00", "-1.50"},
        {1234567, "0.00", "1234567.00"},
        // grouped with two digits at least; two-digit clock fields
        {0, "0,0", "00"},
        {5, "0,0", "05"},
        {999, "0,0", "999"},
        {1234567, "0,0", "1,234,567"},
        {-5, "0,0", "-05"},
        {7, "00", "07"},
        {123, "00", "123"},
        {0, "0", "0"},
        {59.6, "0", "60"},
        // whole percentages
        {0.5, "P0", "50%"},
        {0.995, "P0", "100%"},
        {0.004, "P0", "0%"},
        {-0.25, "P0", "-25%"},
        {1, "P0", "100%"},
        // plain values
        {0, "", "0"},
        {-1234567, "", "-1234567"},
        {0.1f, "", "0.1"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1e20, "", "1E+20"},
        {1.5e-7, "", "1.5E-07"},
        {123456.0f, "", "123456"},
        {std::numeric_limits<std::int64_t>::max(), "", "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "N0", "18,446,744,073,709,551,615"},
        {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {"text", "N0", "text"},
        {true, "", "True"},
    };
    const Culture en = English();
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::ToString(c.value, c.format, en), c.expected) << "format " << c.format;
}

// The amounts every coin text must survive, through every format the game writes, as whole numbers and as
// doubles (the same texts).
TEST(TextFormat, AmountTableThroughEveryFormat) {
    // The order here is the column order of every row below. A new format needs a text at the same
    // position in each row, and the composite check further down picks columns 0, 4 and 7 by
    // number.
    const std::vector<const char*> formats = {"N0",       "n0",  "N1",   "N",   "D2", "0.##", "#,###",
                                              "#,##0.##", "0.#", "0.00", "0,0", "00", "P0",   ""};
    struct Row {
        long long amount;
        std::vector<const char*> texts; // one per format above
    };
    const std::vector<Row> rows = {
        {0, {"0", "0", "0.0", "0.00", "00", "0", "", "0", "0", "0.00", "00", "00", "0%", "0"}},
        {999,
         {"999", "999", "999.0", "999.00", "999", "999", "999", "999", "999", "999.00", "999", "999", "99,900%",
          "999"}},
        {1000,
         {"1,000", "1,000", "1,000.0", "1,000.00", "1000", "1000", "1,000", "1,000", "1000", "1000.00", "1,000", "1000",
          "100,000%", "1000"}},
        {1234567,
         {"1,234,567", "1,234,567", "1,234,567.0", "1,234,567.00", "1234567", "1234567", "1,234,567", "1,234,567",
          "1234567", "1234567.00", "1,234,567", "1234567", "123,456,700%", "1234567"}},
        {1'000'000'000'000LL,
         {"1,000,000,000,000", "1,000,000,000,000", "1,000,000,000,000.0", "1,000,000,000,000.00", "1000000000000",
          "1000000000000", "1,000,000,000,000", "1,000,000,000,000", "1000000000000", "1000000000000.00",
          "1,000,000,000,000", "1000000000000", "100,000,000,000,000%", "1000000000000"}},
        {-1234567,
         {"-1,234,567", "-1,234,567", "-1,234,567.0", "-1,234,567.00", "-1234567", "-1234567", "-1,234,567",
          "-1,234,567", "-1234567", "-1234567.00", "-1,234,567", "-1234567", "-123,456,700%", "-1234567"}},
    };
    const Culture en = English();
    for (const Row& r : rows) {
        // Stops the test before the loop could index past the end of a row with too few texts.
        ASSERT_EQ(r.texts.size(), formats.size());
        for (size_t i = 0; i < formats.size(); ++i) {
            EXPECT_EQ(TextFormat::ToString(r.amount, formats[i], en), r.texts[i]) << r.amount << " " << formats[i];
            // D formats reject fractional types: 2.5 with D2 is a format error that writes the
            // plain value and warns. The integer check above has already run for this column.
            if (std::string_view(formats[i]).starts_with('D')) continue; // whole numbers only
            // The cast loses nothing, since every amount is far below 2^53, up to which a double
            // holds each whole number exactly.
            EXPECT_EQ(TextFormat::ToString(static_cast<double>(r.amount), formats[i], en), r.texts[i])
                << r.amount << " as double, " << formats[i];
        }
        // One argument serves three items, each with its own format, so an item must not consume
        // or alter the value. The columns compared are N0, D2 and "#,##0.##".
        const std::string composite = TextFormat::FormatIn(en, "{0:N0}|{0:D2}|{0:#,##0.##}", r.amount);
        EXPECT_EQ(composite, std::string(r.texts[0]) + "|" + r.texts[4] + "|" + r.texts[7]);
    }
}

// The whole-number coin text is the "N0" text in every culture: grouping, secondary groups, separators of
// several bytes, no grouping, and the ends of the range.
TEST(TextFormat, WholeNumberIsTheN0Text) {
    std::vector<Culture> cultures = Culture::Known();
    cultures.push_back(Culture::Invariant());
    cultures.push_back(DotGrouping());
    Culture india = English();
    // The group next to the units keeps three digits and those further left take two: 12345678
    // splits into 678, 45, 23 and 1.
    india.secondaryGroupSize = 2;
    Culture wide = English();
    // This separator and the minus sign below take three bytes each in UTF-8, so -1234 needs ten
    // bytes for six characters. Any length or position must be counted in bytes, not in
    // characters.
    wide.groupSeparator = "\u202F";
    wide.negativeSign = "\u2212";
    Culture ungrouped = English();
    // A group size of zero means no grouping at all, which the digit loop must handle without
    // dividing by it or looping forever. The next culture reaches ungrouped text another way, with
    // groups of three but nothing between them.
    ungrouped.groupSize = 0;
    Culture noSeparator = English();
    noSeparator.groupSeparator.clear();
    cultures.insert(cultures.end(), {india, wide, ungrouped, noSeparator});
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // Its magnitude is one more than the largest signed 64-bit value, so simply negating it would
    // overflow.
    const std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    const std::vector<std::int64_t> amounts = {
        0, 1, -1, 999, 1000, -1000, 99999, 100000, 1234567, -1234567, 1'000'000'000'000LL, top, bottom};
    for (const Culture& c : cultures)
        for (std::int64_t v : amounts)
            EXPECT_EQ(TextFormat::WholeNumber(v, c), TextFormat::FormatIn(c, "{0:N0}", v)) << c.name << " " << v;
    // Fixed texts back up the comparison above, which would still pass if both paths made the same
    // mistake.
    EXPECT_EQ(TextFormat::WholeNumber(12345678, india), "1,23,45,678");
    EXPECT_EQ(TextFormat::WholeNumber(-1234, wide), "\u22121\u202F234");
}

// The rest of the custom pattern language, as the game's formats may use it.
TEST(TextFormat, CustomPatternRules) {
    // A comma after the last digit place divides by a thousand, so "#,##0,K" turns 1234567 into
    // 1234.567 and then 1,235K; two commas divide by a million. Sections are positive, negative
    // and zero. The negative one writes the magnitude without a minus, so -5 gives "(5)". A
    // negative that rounds to zero leaves that section: -0.4 falls back to the first, and -0.004
    // takes the third when there is one. Quotes and backslashes make the next sign literal.
    const std::vector<Case> cases = {
        {0.5, "0%", "50%"},      {0.1234, "0.0%", "12.3%"}, {1234567, "#,##0,K", "1,235K"},
        {1234567, "0,,M", "1M"}, {-5, "0;(0)", "(5)"},      {5, "0;(0)", "5"},
        {-0.4, "0;(0)", "0"},    {0, "0;(0);zero", "zero"}, {-0.004, "0.00;(0.00);nil", "nil"},
        {7, "'#'0", "#7"},       {7, "\\#0", "#7"},         {1234.5, "x #,##0.00 y", "x 1,234.50 y"},
        {0.5, "#.##", ".5"},     {123, "0000", "0123"},     {1234567, "#,#", "1,234,567"},
    };
    const Culture en = English();
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::ToString(c.value, c.format, en), c.expected) << "format " << c.format;
}

TEST(TextFormat, CompositeTexts) {
    const Culture en = English();
    EXPECT_EQ(TextFormat::FormatIn(en, "{0} x {1:N1} = {2}", 1000, 1.5f, 1500), "1000 x 1.5 = 1500");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0}", "plain"), "plain");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0}{1:n0}", "$", 1234567), "$1,234,567");
    EXPECT_EQ(TextFormat::FormatIn(en, "{1}{0:0.00}", 2.5f, "$"), "$2.50");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0:0.##}{1}", 1.234567f, "M"), "1.23M");
    // After the colon a comma belongs to the format, so "{0:0,0}" groups digits. Only a comma
    // before the colon, as in "{0,5}", sets an alignment.
    EXPECT_EQ(TextFormat::FormatIn(en, "{0:0,0}X{1:N1}={2:0,0} c", 12000, 2.5f, 30000), "12,000X2.5=30,000 c");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0}:{1:D2} Left", 4, 7), "4:07 Left");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0:0}:{1:00}:{2:00}", 1, 2, 3), "1:02:03");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0:P0}", 0.42), "42%");
    EXPECT_EQ(TextFormat::FormatIn(en, "{{0}} {0}", 5), "{0} 5");
    // A positive width pads on the left and a negative one on the right, both counting the value
    // itself: 42 in width 5 gets three spaces.
    EXPECT_EQ(TextFormat::FormatIn(en, "[{0,5}] [{0,-5}]", 42), "[   42] [42   ]");
    EXPECT_EQ(TextFormat::FormatIn(en, "stage code {0}", 1500), "stage code 1500");
}

// The comma and point in a pattern only mark places; the characters written come from the culture.
// With the two swapped, "#,##0.##" still reads the same way and 1234.5 becomes "1.234,5".
TEST(TextFormat, SeparatorsComeFromTheCulture) {
    const Culture dot = DotGrouping();
    EXPECT_EQ(TextFormat::FormatIn(dot, "{0:N0}", 1234567), "1.234.567");
    EXPECT_EQ(TextFormat::FormatIn(dot, "{0:N1}", 1234567.25), "1.234.567,3");
    EXPECT_EQ(TextFormat::FormatIn(dot, "{0:#,##0.##}", 1234.5), "1.234,5");
    EXPECT_EQ(TextFormat::FormatIn(dot, "{0:0.##}", 1.5f), "1,5");
    EXPECT_EQ(TextFormat::FormatIn(dot, "{0:P0}", 0.5), "50 %");
    EXPECT_EQ(TextFormat::FormatIn(Culture::Invariant(), "{0:P0}", 0.5), "50 %");

    Culture::SetCurrent(dot);
    EXPECT_EQ(TextFormat::Format("{0:n0}", 1000), "1.000");
    // Accepts a locale name, with underscore and character set, and matches it to the known
    // culture ko-KR.
    EXPECT_TRUE(Culture::SetCurrent("ko_KR.UTF-8"));
    EXPECT_EQ(Culture::Current().language, "ko");
    EXPECT_EQ(TextFormat::Format("{0:n0}", 1000), "1,000");
    // An unknown name returns false and leaves the current culture alone, so Korean is still in
    // force afterwards.
    EXPECT_FALSE(Culture::SetCurrent("xx-YY"));
    EXPECT_EQ(Culture::Current().language, "ko");
}

TEST(TextFormat, MalformedItemsAreWrittenAsTheyStandAndWarned) {
    engine::LogCapture log;
    const Culture en = English();
    // Only the item without an argument stays as written; the valid one before it is still filled
    // in.
    EXPECT_EQ(TextFormat::FormatIn(en, "{0} and {1}", 5), "5 and {1}");
    EXPECT_EQ(TextFormat::FormatIn(en, "{x}", 5), "{x}");
    EXPECT_EQ(TextFormat::FormatIn(en, "open {0", 5), "open {0");
    // Here the item itself is well formed but the format does not suit a fraction, so the value is
    // written plainly instead of the item's own text.
    EXPECT_EQ(TextFormat::FormatIn(en, "{0:D2}", 2.5), "2.5");
    // One warning for each of the four calls above, and no errors: a bad text must not stop the
    // caller.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 4);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// Alignment is bounded both ways: at the bound it pads, past it (up to the widest int and the lowest,
// whose magnitude no int holds) the item is a format error written as it stands.
TEST(TextFormat, AlignmentPastTheBoundIsAFormatError) {
    engine::LogCapture log;
    const Culture en = English();
    EXPECT_EQ(TextFormat::FormatIn(en, "{0,1000}", 7), std::string(999, ' ') + "7");
    EXPECT_EQ(TextFormat::FormatIn(en, "{0,-1000}", 7), "7" + std::string(999, ' '));
    // Shows that widths at the bound pass silently, so the five warnings counted at the end come
    // from the loop alone.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    // The last width does not fit in an int, so the parser has to notice the excess while reading
    // digits, before the number overflows.
    for (const char* item : {"{0,1001}", "{0,-1001}", "{0,2147483647}", "{0,-2147483648}", "{0,2147483648}"})
        EXPECT_EQ(TextFormat::FormatIn(en, std::string("[") + item + "]", 7), std::string("[") + item + "]");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5);
}

// Neither value has digits to lay out, so the format is ignored; negative infinity still carries
// its minus sign.
TEST(TextFormat, NonFiniteValues) {
    const Culture en = English();
    EXPECT_EQ(TextFormat::ToString(std::numeric_limits<double>::quiet_NaN(), "N0", en), "NaN");
    EXPECT_EQ(TextFormat::ToString(-std::numeric_limits<float>::infinity(), "0.##", en), "-\u221E");
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

// The setting comes before the locale: "ja-JP" wins over a Korean device. A setting that names no
// known culture does not fall through to the locale, so "zz-ZZ" with ko_KR gives en-US. Unknown
// locales, "C" and "POSIX" end at en-US as well.
TEST(Culture, DeviceCultureFromSettingOrLocale) {
    struct Row {
        const char* setting; // nullptr: none
        const char* locale;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"ja-JP", "ko_KR.UTF-8", "ja-JP"},
        {nullptr, "ko_KR.UTF-8", "ko-KR"},
        {nullptr, "th_TH", "th-TH"},
        {nullptr, "C", "en-US"},
        {nullptr, "POSIX", "en-US"},
        {nullptr, "de_DE.UTF-8", "de-DE"},
        {"iv", "ko_KR", ""},
        {nullptr, "xx_YY.UTF-8", "en-US"},
        {"zz-ZZ", "ko_KR", "en-US"},
    };
    for (const Row& r : rows) {
        if (r.setting) engine::Settings::Set("culture", r.setting);
        else engine::Settings::Clear("culture");
        // LC_ALL overrides the other locale variables, so the machine's own language cannot affect
        // the result. The last argument replaces the value set by the previous row.
        setenv("LC_ALL", r.locale, 1);
        Culture::UseSystemCulture();
        EXPECT_EQ(Culture::Current().name, r.expected) << r.locale;
    }
}

} // namespace
} // namespace Tarvo::Lib
