#pragma once
// Coin, chip and experience amounts as the player reads them: full grouped amounts, amounts with a won,
// dollar or coin sign, and shortened amounts with K, M and B. The shortening steps are done in single
// precision on purpose: a player sees the same shortened amount on every screen and device, and the
// stored jackpot and notice texts were made with those steps.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tarvo::Lib {

class UtilString {
public:
    // The suffixes of shortened amounts by the number of thousands removed. Amounts past "B" stay in B
    // ("1,000B"), so no amount ever asks for a fifth suffix.
    static constexpr std::array<std::string_view, 4> SizeSuffixes{"", "K", "M", "B"};
    // The text renderer's inline coin icon.
    static constexpr std::string_view coinIconStr = "<sprite index=\"c\">";
    static constexpr std::string_view zero = "0";

    // "{0:n0}" of the value; with a sign, "￦" for "kr", "$" for "us" and the coin icon otherwise
    // (exact, case-sensitive; an empty country is a missing one).
    [[nodiscard]] static std::string MoneyFormat(int value, bool hasSign = false, std::string_view country = {});
    [[nodiscard]] static std::string MoneyFormat(std::int64_t value, bool hasSign = false,
                                                 std::string_view country = {});
    [[nodiscard]] static std::string MoneyFormat(float value, bool hasSign = false, std::string_view country = {});
    // "￦" when the lower-cased country is "kr", otherwise "$".
    [[nodiscard]] static std::string MoneyUnit(std::string_view country);

    [[nodiscard]] static std::string BigMoneyFormat(int money, bool haspoint);
    [[nodiscard]] static std::string BigMoneyFormat(int money, int length);
    [[nodiscard]] static std::string BigMoneyFormat(std::int64_t money, int length);
    [[nodiscard]] static std::string BigMoneyFormat(std::int64_t money);
    [[nodiscard]] static std::string BigMoneyFormat_old(int money, bool haspoint);

    // Grade formats: the amount in units of 1000^grade with that grade's suffix. These write the amount
    // they show back into `source` (0 when they show "0").
    static std::string NumberFormat(int& source, int grade);
    static std::string NumberFormat(std::int64_t& source, int grade);
    static std::string NumberFormat(float& source, int grade);
    [[nodiscard]] static std::string NumberFormat(int source, int grade, bool comma);
    [[nodiscard]] static std::string NumberFormat(std::int64_t source, int grade, bool comma);

    [[nodiscard]] static int ZeroDigitCount(int number);
    [[nodiscard]] static int DigitCount(int number);
    [[nodiscard]] static int DigitCount(std::int64_t number);
    // Byte index of the first decimal digit in a UTF-8 text (so that substr from it starts at the digit),
    // -1 when there is none.
    [[nodiscard]] static int FindFirstNum(std::string_view str);
};

} // namespace Tarvo::Lib
