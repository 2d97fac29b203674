#include "core/text/UtilString.h"

#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace Tarvo::Lib {

namespace {

float PowF(float base, int exp) { return static_cast<float>(std::pow(static_cast<double>(base), exp)); }

std::string_view Suffix(int i) {
    if (i < 0 || i >= static_cast<int>(UtilString::SizeSuffixes.size())) {
        engine::Log::Warning("size suffix " + std::to_string(i) + " out of the table");
        i = std::clamp(i, 0, static_cast<int>(UtilString::SizeSuffixes.size()) - 1);
    }
    return UtilString::SizeSuffixes[static_cast<size_t>(i)];
}
constexpr int kLastSuffix = static_cast<int>(UtilString::SizeSuffixes.size()) - 1;

std::int32_t Narrow32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

struct Graded {
    std::string text;
    std::int64_t shown; // what the text shows, 0 for "0"
};

Graded Grade(std::int64_t c, int grade, bool comma) {
    // Grades past "B" show billions: the amount stays right instead of asking for a missing suffix.
    const int g = std::clamp(grade, 0, kLastSuffix);
    std::int64_t u = 1;
    for (int i = 0; i < g; ++i) u *= 1000;
    if (c < u) {
        const float part = static_cast<float>(c) / static_cast<float>(u);
        if (static_cast<double>(part) < 0.1) return {std::string(UtilString::zero), 0};
        return {TextFormat::Format("{0:0.#}{1}", part, Suffix(g)), c};
    }
    return {TextFormat::Format(comma ? "{0:#,###}{1}" : "{0}{1}", c / u, Suffix(g)), c};
}

// `a` (the amount over 1000^i, in single precision) shown whole, or in its largest group of thousands
// with up to two decimals. Near the top of the int range the float rounds up to 2^31, so whole parts are
// taken in 64 bits: in 32 they would wrap to a negative amount.
std::string Shortened(bool haspoint, int i, float a) {
    if (!haspoint) return TextFormat::Format("{0}{1}", UtilNumber::TruncToLong(a), Suffix(i));
    float b = a;
    while (UtilNumber::TruncToLong(a) >= 1) {
        b = a;
        a *= 0.001f;
        if (UtilNumber::TruncToLong(a) >= 1) ++i;
    }
    return TextFormat::Format("{0:0.##}{1}", b, Suffix(i));
}

std::string Signed(std::string number, bool hasSign, std::string_view country) {
    if (!hasSign) return number;
    std::string sign = country == "kr" ? "\uFFE6" : country == "us" ? "$" : std::string(UtilString::coinIconStr);
    return sign + number;
}

int Utf8Digit(std::string_view s, size_t i, size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    len = 1;
    if (b < 0x80) return (b >= '0' && b <= '9') ? 1 : 0;
    unsigned cp = 0;
    if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
        cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        len = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < s.size()) {
        cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        len = 3;
    } else {
        return 0;
    }
    // Decimal digits of the scripts a store price can come in: Arabic-Indic, Persian, Devanagari, Thai,
    // full width.
    for (unsigned zero : {0x0660u, 0x06F0u, 0x0966u, 0x0E50u, 0xFF10u})
        if (cp >= zero && cp <= zero + 9) return 1;
    return 0;
}

} // namespace

std::string UtilString::MoneyFormat(int value, bool hasSign, std::string_view country) {
    return MoneyFormat(static_cast<std::int64_t>(value), hasSign, country);
}

std::string UtilString::MoneyFormat(std::int64_t value, bool hasSign, std::string_view country) {
    return Signed(TextFormat::WholeNumber(value, Culture::Current()), hasSign, country);
}

std::string UtilString::MoneyFormat(float value, bool hasSign, std::string_view country) {
    return Signed(TextFormat::Format("{0:0.00}", value), hasSign, country);
}

std::string UtilString::MoneyUnit(std::string_view country) {
    std::string lower(country);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "kr" ? "\uFFE6" : "$";
}

int UtilString::ZeroDigitCount(int number) {
    if (number == 0) return 1;
    if (number < 10) return 0;
    float x = static_cast<float>(number);
    int count = 0;
    do {
        x *= 0.1f;
        if (static_cast<double>(x - std::trunc(x)) > 0.00001) break;
        ++count;
    } while (x > 9.0f);
    return count;
}

std::string UtilString::BigMoneyFormat(int money, bool haspoint) {
    if (money < 1000) return MoneyFormat(money, false);
    const int i = ZeroDigitCount(money) / 3;
    return Shortened(haspoint, i, PowF(0.1f, 3 * i) * static_cast<float>(money));
}

std::string UtilString::BigMoneyFormat_old(int money, bool haspoint) {
    if (money < 1000) return MoneyFormat(money, false);
    return Shortened(haspoint, 0, static_cast<float>(money));
}

namespace {

struct Cut {
    float v;
    int k;
};

// `length` significant digits, then thousands removed while the whole part is above the limit. The
// division stops at "B", so 10^12 and more read in billions.
Cut CutToLength(std::int64_t money, int length, std::int64_t limit) {
    const int d = UtilNumber::Length(money);
    const float r = std::nearbyint(PowF(0.1f, d - length) * static_cast<float>(money)); // half to even
    float v = r * PowF(10.0f, d - length);
    int k = 0;
    while (k < kLastSuffix) {
        const float q = v * 0.001f;
        if (UtilNumber::TruncToLong(q) >= 1) {
            v = q;
            ++k;
        }
        if (UtilNumber::TruncToLong(q) <= limit) break;
    }
    return {v, k};
}

std::int64_t Limit(int length) {
    std::int64_t limit = 1;
    for (int i = 0; i < std::clamp(length, 0, 18); ++i) limit *= 10;
    return limit - 1;
}

} // namespace

std::string UtilString::BigMoneyFormat(int money, int length) {
    const std::int64_t limit = Limit(length);
    if (money <= limit) return MoneyFormat(money, false);
    const Cut cut = CutToLength(money, length, limit);
    const int n = UtilNumber::Length(UtilNumber::TruncToLong(cut.v));
    if (n < length) {
        // A fixed "." and "," here, whatever the culture: these texts were always written so.
        Culture fixed = Culture::Invariant();
        fixed.numberDecimalDigits = std::max(0, length - (cut.k > 0 ? 1 : 0) - n);
        return TextFormat::FormatIn(fixed, "{0:N}{1}", cut.v, Suffix(cut.k));
    }
    return TextFormat::Format("{0:#,##0.##}{1}", cut.v, Suffix(cut.k));
}

std::string UtilString::BigMoneyFormat(std::int64_t money, int length) {
    const std::int64_t limit = Limit(length);
    if (money <= limit) return MoneyFormat(money, false);
    const Cut cut = CutToLength(money, length, limit);
    return TextFormat::Format("{0:#,##0.##}{1}", cut.v, Suffix(cut.k));
}

std::string UtilString::BigMoneyFormat(std::int64_t money) {
    if (money < 1001) return MoneyFormat(money, false);
    float v = static_cast<float>(money);
    int k = 0;
    while (k < kLastSuffix && UtilNumber::TruncToLong(v * 0.001f) >= 1) {
        v *= 0.001f;
        ++k;
    }
    return TextFormat::Format("{0:0.##}{1}", v, Suffix(k));
}

std::string UtilString::NumberFormat(int& source, int grade) {
    Graded g = Grade(UtilNumber::FormattedNumber(source, grade), grade, true);
    source = Narrow32(g.shown);
    return g.text;
}

std::string UtilString::NumberFormat(std::int64_t& source, int grade) {
    Graded g = Grade(UtilNumber::FormattedNumber(source, grade), grade, true);
    source = g.shown;
    return g.text;
}

std::string UtilString::NumberFormat(float& source, int grade) {
    Graded g = Grade(UtilNumber::FormattedNumber(UtilNumber::TruncToInt(source), grade), grade, true);
    source = static_cast<float>(g.shown);
    return g.text;
}

std::string UtilString::NumberFormat(int source, int grade, bool comma) {
    return Grade(UtilNumber::FormattedNumber(source, grade), std::max(grade, 0), comma).text;
}

std::string UtilString::NumberFormat(std::int64_t source, int grade, bool comma) {
    return Grade(UtilNumber::FormattedNumber(source, grade), std::max(grade, 0), comma).text;
}

int UtilString::DigitCount(int number) { return DigitCount(static_cast<std::int64_t>(number)); }

int UtilString::DigitCount(std::int64_t number) {
    if (number < 0) return 0;
    int n = 1;
    while (number >= 10) {
        number /= 10;
        ++n;
    }
    return n;
}

int UtilString::FindFirstNum(std::string_view str) {
    for (size_t i = 0; i < str.size();) {
        size_t len = 1;
        if (Utf8Digit(str, i, len)) return static_cast<int>(i);
        i += len;
    }
    return -1;
}

} // namespace Tarvo::Lib
