#pragma once
// The number culture in force: the separators and patterns that every coin, bet and percent text uses.
// The device's culture decides them; a test or the app can set another. The table holds only the cultures
// the game speaks of, each with the separators it is known to use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Lib {

struct Culture {
    std::string name;                  // "" for the invariant culture, else a tag such as "en-US"
    std::string language = "iv";       // two-letter language ("iv" for the invariant culture)
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    std::string negativeSign = "-";
    int numberDecimalDigits = 2;       // decimals of "N" without a precision
    std::string percentSymbol = "%";
    bool percentSpaced = true;         // "50 %" rather than "50%"

    [[nodiscard]] static const Culture& Invariant();
    // A known culture by tag or language: "en", "en-US", "en_US.UTF-8", "ko-KR", ...; nullopt when unknown.
    [[nodiscard]] static std::optional<Culture> Find(std::string_view tag);
    [[nodiscard]] static const std::vector<Culture>& Known();

    // The culture in force, copied so that a change on another thread never tears a text.
    [[nodiscard]] static Culture Current();
    static void SetCurrent(Culture culture);
    // False (and the current culture unchanged) for an unknown tag.
    static bool SetCurrent(std::string_view tag);
    // Back to the device's culture: setting "culture", else the system locale when the table knows it,
    // else English (en-US). The first Current() starts from it.
    static void UseSystemCulture();
};

} // namespace Tarvo::Lib
