#pragma once
// The number culture in force: the separators and patterns that every coin, bet and percent text uses.
// The device's culture decides them; a test or the app can set another. Any culture the locale data of
// ICU knows can be found, with the separators it uses beside Latin digits (the digits every text of the
// game is written in).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Lib {

struct Culture {
    std::string name;            // "" for the invariant culture, else a tag such as "en-US"
    std::string language = "iv"; // two-letter language ("iv" for the invariant culture)
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    int secondaryGroupSize = 0; // groups left of the first one (2 in India: 1,00,000); 0: as groupSize
    std::string negativeSign = "-";
    int numberDecimalDigits = 2; // decimals of "N" without a precision
    std::string percentSymbol = "%";
    bool percentSpaced = true; // "50 %" rather than "50%"

    [[nodiscard]] static const Culture& Invariant();
    // A culture by tag or language: "en", "en-US", "en_US.UTF-8", "de_CH", ...; nullopt when the locale
    // data has no such language. "C", "POSIX", "iv" and the empty tag give the invariant culture.
    [[nodiscard]] static std::optional<Culture> Find(std::string_view tag);
    // The cultures of the countries whose store currencies the shop names.
    [[nodiscard]] static const std::vector<Culture>& Known();
    // Whether a separator is due after an integer digit with `left` digits still to its right.
    [[nodiscard]] bool GroupAfter(std::size_t left) const;

    // The culture in force, copied so that a change on another thread never tears a text.
    [[nodiscard]] static Culture Current();
    static void SetCurrent(Culture culture);
    // False (and the current culture unchanged) for an unknown tag.
    static bool SetCurrent(std::string_view tag);
    // Back to the device's culture: the setting "culture" when set, else the process locale (LC_ALL,
    // LC_NUMERIC, LANG: the first one set). No locale ("C", "POSIX") reads as English (en-US), and so,
    // with a log line, does one the locale data does not know. The first Current() starts from it.
    static void UseSystemCulture();
};

} // namespace Tarvo::Lib
