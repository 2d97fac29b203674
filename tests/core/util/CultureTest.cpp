#include "core/util/Culture.h"

#include "core/util/IcuLibrary.h"

#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace Tarvo::Lib {
namespace {

// The separators of the cultures the shop's currencies are shown in come from the locale data, beside
// Latin digits (an Arabic locale's own digits are not what the texts write).
TEST(Culture, ShopCulturesTakeTheirSeparatorsFromTheLocaleData) {
    struct Row {
        const char* tag;
        const char* n2; // 12345678.891 as "{0:N2}"
        const char* n0; // -1234 as "{0:N0}"
    };
    const std::vector<Row> rows = {
        {"en-US", "12,345,678.89", "-1,234"},
        {"ko_KR.UTF-8", "12,345,678.89", "-1,234"},
        {"de_DE", "12.345.678,89", "-1.234"},
        {"pt-BR", "12.345.678,89", "-1.234"},
        {"fr-FR", "12\u202F345\u202F678,89", "-1\u202F234"},
        {"ru-RU", "12\u00A0345\u00A0678,89", "-1\u00A0234"},
        {"sv-SE", "12\u00A0345\u00A0678,89", "\u22121\u00A0234"},
        {"de-CH", "12\u2019345\u2019678.89", "-1\u2019234"},
        {"en-IN", "1,23,45,678.89", "-1,234"},
        {"hi-IN", "1,23,45,678.89", "-1,234"},
        {"es-MX", "12,345,678.89", "-1,234"},
        {"ar-EG", "12,345,678.89", "\u200E-1,234"},
        {"id-ID", "12.345.678,89", "-1.234"},
        {"en-ZA", "12\u00A0345\u00A0678,89", "-1\u00A0234"},
    };
    for (const Row& r : rows) {
        const auto c = Culture::Find(r.tag);
        ASSERT_TRUE(c) << r.tag;
        EXPECT_EQ(TextFormat::FormatIn(*c, "{0:N2}", 12345678.891), r.n2) << r.tag;
        EXPECT_EQ(TextFormat::FormatIn(*c, "{0:N0}", -1234), r.n0) << r.tag;
        // A custom pattern groups the same way (the decimal part is three bytes: a one-byte separator).
        const std::string whole(r.n2);
        EXPECT_EQ(TextFormat::FormatIn(*c, "{0:#,##0}", 12345678), whole.substr(0, whole.size() - 3)) << r.tag;
    }
    EXPECT_EQ(Culture::Find("ja")->name, "ja");
    EXPECT_EQ(Culture::Find("ko_KR.UTF-8")->name, "ko-KR");
    EXPECT_EQ(Culture::Find("de_DE@euro")->language, "de");
    EXPECT_FALSE(Culture::Find("xx-YY"));
    EXPECT_FALSE(Culture::Find("not a tag"));
    EXPECT_EQ(Culture::Find("C")->name, "");
}

TEST(Culture, EveryShopCultureIsKnown) {
    const auto& known = Culture::Known();
    EXPECT_EQ(known.size(), 64u);
    for (const Culture& c : known) {
        EXPECT_FALSE(c.decimalSeparator.empty()) << c.name;
        EXPECT_NE(c.decimalSeparator, c.groupSeparator) << c.name;
        EXPECT_EQ(c.groupSize, 3) << c.name;
    }
}

// Indian grouping: three digits, then twos.
TEST(Culture, SecondaryGroupsFollowTheFirst) {
    Culture c;
    c.secondaryGroupSize = 2;
    const std::vector<std::pair<long long, const char*>> rows = {
        {1, "1"}, {999, "999"}, {1000, "1,000"}, {99999, "99,999"}, {100000, "1,00,000"}, {12345678, "1,23,45,678"},
    };
    for (const auto& [v, text] : rows) EXPECT_EQ(TextFormat::FormatIn(c, "{0:N0}", v), text) << v;
    EXPECT_EQ(TextFormat::FormatIn(c, "{0:#,##0}", 1234567), "12,34,567");
}

// An unknown device locale writes numbers as in en-US and says so once, naming where it came from.
TEST(Culture, UnknownDeviceLocaleFallsBackToEnglishWithALine) {
    const Culture before = Culture::Current();
    const char* all = std::getenv("LC_ALL");
    const std::string saved = all ? all : "";
    engine::Settings::Clear("culture");
    setenv("LC_ALL", "xx_YY.UTF-8", 1);
    {
        engine::LogCapture log;
        Culture::UseSystemCulture();
        EXPECT_EQ(Culture::Current().name, "en-US");
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "xx_YY.UTF-8"));
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "LC_ALL"));
    }
    engine::Settings::Set("culture", "de-CH");
    Culture::UseSystemCulture();
    EXPECT_EQ(Culture::Current().groupSeparator, "\u2019"); // the setting wins over the locale
    engine::Settings::Clear("culture");
    if (all) setenv("LC_ALL", saved.c_str(), 1);
    else unsetenv("LC_ALL");
    Culture::SetCurrent(before);
}

// No locale at all reads as English, the game's own language pack, exactly as the locale data has en-US.
TEST(Culture, NoLocaleWritesAsTheLocaleDataHasEnUs) {
    const Culture before = Culture::Current();
    const auto data = Culture::Find("en-US");
    ASSERT_TRUE(data);
    const auto fields = [](const Culture& c) {
        return std::make_tuple(c.name, c.language, c.decimalSeparator, c.groupSeparator, c.groupSize,
                               c.secondaryGroupSize, c.negativeSign, c.numberDecimalDigits, c.percentSymbol,
                               c.percentSpaced);
    };
    for (const char* none : {"C", "POSIX", "c.UTF-8"}) {
        SCOPED_TRACE(none);
        Culture::SetCurrent(*Culture::Find("de-DE")); // a culture unlike the one expected
        engine::Settings::Set("culture", none);
        Culture::UseSystemCulture();
        EXPECT_EQ(fields(Culture::Current()), fields(*data));
        EXPECT_EQ(TextFormat::Format("{0:N2} {0:P0}", 1234.5), "1,234.50 123,450%");
    }
    engine::Settings::Clear("culture");
    Culture::SetCurrent(before);
}

TEST(IcuLibrary, OpenNamesTheFileOrTheEntryPointItLacks) {
    const std::string version = std::to_string(U_ICU_VERSION_MAJOR_NUM);
    const std::string uc = "libicuuc.so." + version, i18n = "libicui18n.so." + version;
    struct Case {
        std::string common, formatting, error;
    } cases[] = {
        {"libicuuc-not-there.so", i18n, "cannot load libicuuc-not-there.so: "},
        {uc, "libicui18n-not-there.so", "cannot load libicui18n-not-there.so: "},
        // Real libraries, but not these: the first entry point asked for is missing.
        {"libz.so.1", i18n, "libz.so.1 has no uloc_forLanguageTag_" + version},
        {uc, "libz.so.1", "libz.so.1 has no unum_open_" + version},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.common + " " + c.formatting);
        const auto opened = IcuLibrary::Open(c.common.c_str(), c.formatting.c_str());
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().rfind(c.error, 0), 0u) << opened.error();
    }
    const auto both = IcuLibrary::Open(uc.c_str(), i18n.c_str());
    ASSERT_TRUE(both) << both.error();
    EXPECT_NE(both->numToPattern, nullptr); // the last one resolved
    ASSERT_NE(IcuLibrary::Get(), nullptr) << IcuLibrary::LoadError();
}

} // namespace
} // namespace Tarvo::Lib
