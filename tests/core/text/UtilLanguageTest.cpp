#include "core/text/UtilLanguage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Tarvo::Lib {
namespace {

TEST(UtilLanguage, CurrencySigns) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"USD", "$"},
        {"KRW", "\u20A9"},
        {"JPY", "\u00A5"},
        {"CHY", "\u00A5"},
        {"EUR", "\u20AC"},
        {"CZL", "K\u010D"},
        {"RSD", "\u0434\u0438\u043D"},
        {"BGN", "\u043B\u0432."},
        {"ZAR", "R"},
        {"usd", "usd"},
        {"CNY", "CNY"},
        {"", ""},
    };
    for (auto [code, sign] : rows) EXPECT_EQ(UtilLanguage::CurrencyCodeToCurrency(code), sign) << code;
    EXPECT_EQ(UtilLanguage::ReplaceCurrency("USD 1.99 / USD 4.99", "USD"), "$ 1.99 / $ 4.99");
    EXPECT_EQ(UtilLanguage::ReplaceCurrency("1.99", ""), "1.99");
}

TEST(UtilLanguage, SystemLanguageCodes) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"ja_JP.UTF-8", "ja"}, {"ko_KR", "ko"}, {"en_US.UTF-8", "en"}, {"he_IL", "iw"},
        {"id_ID", "in"},       {"be_BY", "by"}, {"sr_RS", "sh"},       {"nb_NO", "no"},
        {"zh_CN.UTF-8", "en"}, {"zh_TW", "en"}, {"C", "en"},           {"xx", "en"},
    };
    for (auto [locale, code] : rows)
        EXPECT_EQ(UtilLanguage::Get2LetterISOCode(UtilLanguage::SystemLanguageOfLocale(locale)), code) << locale;
}

} // namespace
} // namespace Tarvo::Lib
