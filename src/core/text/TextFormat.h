#pragma once
// The game's composite texts: "{0:N0}", "{0} x {1:N1} = {2}", "{0:0.##}{1}", ... written exactly as the
// text tables and the game web server's messages spell their formats, with the separators of the culture
// in force (Culture::Current()).
//
// Composite items are "{index[,alignment][:format]}" (alignment -1000 to 1000); "{{" and "}}" write braces.
// Formats:
//   standard  N/n[p] grouped, F/f[p] fixed, D/d[p] integer digits, P/p[p] percent, G/g[p] or none general
//   custom    0 # . , % ‰ 'literal' "literal" \x and ; sections ("#,##0.##", "0,0", "0.#", "00", ...)
// Rounding: a double or float is first taken as its shortest round-trip decimal text in its own width
// (0.1f is 0.1, 1.005f is 1.005), then a dropped half goes away from zero ("N1" of 2.25 is 2.3, "0.##" of
// 1.005f is 1.01), and a value that rounds to nothing has no minus sign. Whole numbers are exact.
// A malformed composite or format never throws: the item is written as it stands and a warning is logged.
// Time spans are not numbers here: write "{0:00}:{1:00}" of their hours and minutes.

#include "core/util/Culture.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tarvo::Lib {

// One value handed to a composite format. Texts are copied; nothing is borrowed past the call.
class FormatArg {
public:
    enum class Kind { Int, UInt, Double, Float, Text };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) { // NOLINT: implicit on purpose, so that Format("{0}", coins) reads naturally
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            int_ = static_cast<long long>(v);
        } else {
            kind_ = Kind::UInt;
            uint_ = static_cast<unsigned long long>(v);
        }
    }
    FormatArg(bool v) : kind_(Kind::Text), text_(v ? "True" : "False") {}
    FormatArg(char v) : kind_(Kind::Text), text_(1, v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    FormatArg(float v) : kind_(Kind::Float), float_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] long long Int() const { return int_; }
    [[nodiscard]] unsigned long long UInt() const { return uint_; }
    [[nodiscard]] double Double() const { return double_; }
    [[nodiscard]] float Float() const { return float_; }
    [[nodiscard]] const std::string& Text() const { return text_; }

private:
    Kind kind_ = Kind::Text;
    long long int_ = 0;
    unsigned long long uint_ = 0;
    double double_ = 0;
    float float_ = 0;
    std::string text_;
};

class TextFormat {
public:
    [[nodiscard]] static std::string Format(std::string_view composite, std::span<const FormatArg> args,
                                            const Culture& culture);

    // In the culture in force.
    template <class... A>
    [[nodiscard]] static std::string Format(std::string_view composite, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return Format(composite, std::span<const FormatArg>(list), Culture::Current());
    }
    template <class... A>
    [[nodiscard]] static std::string FormatIn(const Culture& culture, std::string_view composite, const A&... args) {
        const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
        return Format(composite, std::span<const FormatArg>(list), culture);
    }

    // One value with one format ("N0", "0.##"): what the value's own ToString(format) gives.
    [[nodiscard]] static std::string ToString(const FormatArg& value, std::string_view format, const Culture& culture);
    [[nodiscard]] static std::string ToString(const FormatArg& value, std::string_view format) {
        return ToString(value, format, Culture::Current());
    }

    // "{0:N0}" of a whole number, written straight from its digits: the coin texts that change every
    // frame of a count-up need no heap while they fit a short string.
    [[nodiscard]] static std::string WholeNumber(std::int64_t value, const Culture& culture);
};

} // namespace Tarvo::Lib
