#pragma once
// Store currency codes as the signs the shop shows beside a price, and the device's language as a
// two-letter code.

#include <string>
#include <string_view>

namespace Tarvo::Lib {

class UtilLanguage {
public:
    // The sign of a store currency code (exact, case-sensitive); a code not in the table comes back
    // unchanged, so "usd" stays "usd". An empty code gives "".
    [[nodiscard]] static std::string CurrencyCodeToCurrency(std::string_view currencycode);
    // Every occurrence of `code` in the text replaced by its sign.
    [[nodiscard]] static std::string ReplaceCurrency(std::string_view currencyStr, std::string_view code);

    // The device's system language (from the system locale) as the game's lower-case code; "en" for any
    // language outside the game's table.
    [[nodiscard]] static std::string Get2LetterISOCodeFromSystemLanguage();
    // The same for a language named in English ("Japanese", "Hebrew", ...), as the platform names it.
    [[nodiscard]] static std::string Get2LetterISOCode(std::string_view systemLanguage);
    // The platform's English name of the language of a locale tag ("ja_JP.UTF-8" is "Japanese"),
    // "Unknown" when it has none in the table.
    [[nodiscard]] static std::string SystemLanguageOfLocale(std::string_view locale);
};

} // namespace Tarvo::Lib
