#include "core/text/TextFormat.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace Tarvo::Lib {

namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^point, digits without leading or trailing zeros
// (empty for zero). Formats round these digits, never the binary value, so what is shown is what the
// value's shortest text says.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    [[nodiscard]] bool IsZero() const { return digits.empty(); }

    void Trim() {
        size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        digits.erase(0, lead);
        point -= static_cast<int>(lead);
        digits.erase(digits.find_last_not_of('0') + 1);
    }

    // Keep `fraction` decimals; a dropped half rounds away from zero, as the game's number texts always
    // did ("0.##" of 1.005f is 1.01: the float's shortest text is 1.005).
    void Round(int fraction) {
        const long keep = static_cast<long>(point) + fraction;
        if (keep >= static_cast<long>(digits.size())) return;
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = static_cast<int>(keep) - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Trim();
        // A value rounded to nothing has no sign: "-0" is not a coin amount.
        if (digits.empty()) negative = false;
    }

    [[nodiscard]] std::string IntegerDigits() const {
        if (point <= 0) return "";
        std::string s = digits.substr(0, std::min(digits.size(), static_cast<size_t>(point)));
        s.append(static_cast<size_t>(point) - s.size(), '0');
        return s;
    }

    [[nodiscard]] char FractionDigit(int i) const {
        const long idx = static_cast<long>(point) + i;
        return (idx >= 0 && idx < static_cast<long>(digits.size())) ? digits[static_cast<size_t>(idx)] : '0';
    }

    // Decimals present after the point.
    [[nodiscard]] int FractionLength() const { return std::max(0, static_cast<int>(digits.size()) - point); }
};

Decimal FromUnsigned(unsigned long long v, bool negative) {
    Decimal d;
    d.negative = negative && v != 0;
    d.digits = std::to_string(v);
    d.point = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

template <class F>
Decimal FromFloating(F v) {
    Decimal d;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (ec != std::errc{}) return d;
    std::string_view text(buf, static_cast<size_t>(end - buf));
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char ch : text.substr(0, e))
        if (ch != '.') d.digits.push_back(ch);
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.point = exponent + 1;
    d.Trim();
    if (d.IsZero()) d.negative = false;
    return d;
}

// The value as a decimal, or nullopt for texts, NaN and infinities.
std::optional<Decimal> ToDecimal(const FormatArg& a) {
    switch (a.kind()) {
    case FormatArg::Kind::Int: {
        const long long v = a.Int();
        const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                             : static_cast<unsigned long long>(v);
        return FromUnsigned(mag, v < 0);
    }
    case FormatArg::Kind::UInt: return FromUnsigned(a.UInt(), false);
    case FormatArg::Kind::Double:
        if (!std::isfinite(a.Double())) return std::nullopt;
        return FromFloating(a.Double());
    case FormatArg::Kind::Float:
        if (!std::isfinite(a.Float())) return std::nullopt;
        return FromFloating(a.Float());
    case FormatArg::Kind::Text: return std::nullopt;
    }
    return std::nullopt;
}

bool IsIntegral(const FormatArg& a) { return a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt; }

std::string NonFinite(const FormatArg& a, const Culture& c) {
    const double v = a.kind() == FormatArg::Kind::Float ? static_cast<double>(a.Float()) : a.Double();
    if (std::isnan(v)) return "NaN";
    return v < 0 ? c.negativeSign + "\u221E" : "\u221E";
}

std::string Group(const std::string& integer, const Culture& c) {
    if (c.groupSize <= 0 || c.groupSeparator.empty()) return integer;
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        if (c.GroupAfter(n - 1 - i)) out += c.groupSeparator;
    }
    return out;
}

// "N" and "F": the rounded value with exactly `decimals` decimals.
std::string Fixed(Decimal d, int decimals, bool grouped, const Culture& c) {
    d.Round(decimals);
    std::string integer = d.IntegerDigits();
    if (integer.empty()) integer = "0";
    std::string out = d.negative ? c.negativeSign : "";
    out += grouped ? Group(integer, c) : integer;
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int i = 0; i < decimals; ++i) out.push_back(d.FractionDigit(i));
    }
    return out;
}

// "G" and the plain "{0}": the shortest text of the value; floating values far from 1 in exponent form.
std::string General(Decimal d, int precision, int expLimit, const Culture& c) {
    if (d.IsZero()) return "0";
    if (precision > 0 && static_cast<int>(d.digits.size()) > precision) d.Round(precision - d.point);
    if (d.IsZero()) return "0";
    const int exponent = d.point - 1;
    std::string out = d.negative ? c.negativeSign : "";
    if (exponent >= expLimit || exponent < -5) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) out += c.decimalSeparator + d.digits.substr(1);
        const int mag = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (mag < 10) out.push_back('0');
        out += std::to_string(mag);
        return out;
    }
    std::string integer = d.IntegerDigits();
    out += integer.empty() ? "0" : integer;
    const int frac = d.FractionLength();
    if (frac > 0) {
        out += c.decimalSeparator;
        for (int i = 0; i < frac; ++i) out.push_back(d.FractionDigit(i));
    }
    return out;
}

// Splits a custom format at unquoted ';'.
std::vector<std::string_view> Sections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char ch = f[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

std::string Custom(const Decimal& value, std::string_view format, const Culture& c) {
    const auto sections = Sections(format);
    std::string_view f = sections[0];
    bool signInSection = false;
    if (value.negative && sections.size() >= 2 && !sections[1].empty()) {
        f = sections[1];
        signInSection = true;
    }

    // First pass: where the placeholders are, what the commas mean, how far to scale.
    int intPlaceholders = 0, firstZero = -1, fracPlaceholders = 0, lastFracZero = -1;
    int scaleCommas = 0, pendingCommas = 0, percents = 0, permilles = 0;
    bool grouping = false, seenPoint = false;
    {
        char quote = 0;
        for (size_t i = 0; i < f.size(); ++i) {
            const char ch = f[i];
            if (quote) {
                if (ch == quote) quote = 0;
                continue;
            }
            if (ch == '\\') {
                ++i;
                continue;
            }
            if (ch == '\'' || ch == '"') {
                quote = ch;
                continue;
            }
            if (f.substr(i, 3) == "\u2030") {
                ++permilles;
                i += 2;
                continue;
            }
            if (ch == '0' || ch == '#') {
                if (!seenPoint) {
                    // A comma between two placeholders groups; commas left before the point scale.
                    if (pendingCommas > 0) grouping = true;
                    pendingCommas = 0;
                    if (ch == '0' && firstZero < 0) firstZero = intPlaceholders;
                    ++intPlaceholders;
                } else {
                    if (ch == '0') lastFracZero = fracPlaceholders;
                    ++fracPlaceholders;
                }
            } else if (ch == ',' && !seenPoint) {
                if (intPlaceholders > 0) ++pendingCommas;
            } else if (ch == '.' && !seenPoint) {
                scaleCommas += pendingCommas;
                pendingCommas = 0;
                seenPoint = true;
            } else if (ch == '%') {
                ++percents;
            }
        }
        if (!seenPoint) scaleCommas += pendingCommas;
    }
    Decimal d = value;
    if (!d.IsZero()) d.point += 2 * percents + 3 * permilles - 3 * scaleCommas;
    d.Round(fracPlaceholders);
    if (signInSection) d.negative = false;
    // A value that rounds to zero is written as zero: by the zero section, else by the first one.
    if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) return Custom(Decimal{}, sections[2], c);
    if (d.IsZero() && signInSection) return Custom(Decimal{}, sections[0], c);

    std::string integer = d.IntegerDigits();
    const int minInt = firstZero < 0 ? 0 : intPlaceholders - firstZero;
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
    const int fracShown = std::max(lastFracZero + 1, std::min(fracPlaceholders, d.FractionLength()));

    std::string out = d.negative ? c.negativeSign : "";
    const int n = static_cast<int>(integer.size());
    int nextDigit = 0; // index into integer
    int placeholder = 0;
    int fracIndex = 0;
    bool inFraction = false;
    auto emitDigit = [&](int idx) {
        out.push_back(integer[static_cast<size_t>(idx)]);
        const int left = n - 1 - idx;
        if (grouping && left > 0 && c.GroupAfter(static_cast<size_t>(left))) out += c.groupSeparator;
    };
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char ch = f[i];
        if (quote) {
            if (ch == quote) quote = 0;
            else out.push_back(ch);
            continue;
        }
        if (ch == '\\') {
            if (i + 1 < f.size()) out.push_back(f[++i]);
            continue;
        }
        if (ch == '\'' || ch == '"') {
            quote = ch;
            continue;
        }
        if ((ch == '0' || ch == '#') && !inFraction) {
            // Integer digits sit right-aligned on the placeholders; any surplus goes at the first one.
            const int pos = n - intPlaceholders + placeholder;
            if (placeholder == 0)
                while (nextDigit < pos) emitDigit(nextDigit++);
            if (pos >= 0 && nextDigit == pos && pos < n) emitDigit(nextDigit++);
            ++placeholder;
        } else if (ch == '0' || ch == '#') {
            if (fracIndex < fracShown) out.push_back(d.FractionDigit(fracIndex));
            ++fracIndex;
        } else if (ch == '.' && !inFraction) {
            while (nextDigit < n) emitDigit(nextDigit++); // a format with no integer placeholder
            inFraction = true;
            if (fracShown > 0) out += c.decimalSeparator;
        } else if (ch == ',' || ch == '.') {
            // grouping and scaling commas are not printed; a second point is ignored
        } else if (ch == '%') {
            out += c.percentSymbol;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

bool ParseStandard(std::string_view f, char& letter, int& precision) {
    if (f.empty() || f.size() > 3 || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    precision = -1;
    if (f.size() > 1) {
        int p = 0;
        auto [ptr, ec] = std::from_chars(f.data() + 1, f.data() + f.size(), p);
        if (ec != std::errc{} || ptr != f.data() + f.size()) return false;
        precision = p;
    }
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    return true;
}

// The widest alignment a composite item may ask for, either way.
constexpr int kMaxAlignment = 1000;

void Warn(std::string_view what, std::string_view format) {
    engine::Log::Warning(std::string("text format: ") + std::string(what) + " \"" + std::string(format) + "\"");
}

} // namespace

std::string TextFormat::ToString(const FormatArg& value, std::string_view format, const Culture& c) {
    if (value.kind() == FormatArg::Kind::Text) return value.Text(); // texts ignore formats
    const auto dec = ToDecimal(value);
    if (!dec) return NonFinite(value, c);
    const int expLimit = value.kind() == FormatArg::Kind::Float ? 7 : 15;

    char letter = 0;
    int precision = -1;
    if (format.empty()) return General(*dec, 0, IsIntegral(value) ? 1000 : expLimit, c);
    if (ParseStandard(format, letter, precision)) {
        switch (letter) {
        case 'N': return Fixed(*dec, precision < 0 ? c.numberDecimalDigits : precision, true, c);
        case 'F': return Fixed(*dec, precision < 0 ? c.numberDecimalDigits : precision, false, c);
        case 'D': {
            if (!IsIntegral(value)) {
                Warn("D of a non-integer", format);
                return General(*dec, 0, expLimit, c);
            }
            std::string digits = dec->IntegerDigits();
            if (digits.empty()) digits = "0";
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (dec->negative ? c.negativeSign : "") + digits;
        }
        case 'P': {
            Decimal d = *dec;
            if (!d.IsZero()) d.point += 2;
            std::string number = Fixed(d, precision < 0 ? c.numberDecimalDigits : precision, true, c);
            const bool neg = !number.empty() && number.rfind(c.negativeSign, 0) == 0;
            if (neg) number.erase(0, c.negativeSign.size());
            return (neg ? c.negativeSign : "") + number + (c.percentSpaced ? " " : "") + c.percentSymbol;
        }
        case 'G':
        case 'R': return General(*dec, precision, IsIntegral(value) ? 1000 : (precision > 0 ? precision : expLimit), c);
        default: Warn("unsupported format", format); return General(*dec, 0, IsIntegral(value) ? 1000 : expLimit, c);
        }
    }
    return Custom(*dec, format, c);
}

std::string TextFormat::WholeNumber(std::int64_t value, const Culture& c) {
    const std::uint64_t mag = value < 0 ? 0ULL - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, mag).ptr;
    const auto n = static_cast<size_t>(end - digits);
    size_t separators = 0;
    for (size_t i = 0; i < n; ++i)
        if (c.GroupAfter(n - 1 - i)) ++separators;
    std::string out;
    out.reserve((value < 0 ? c.negativeSign.size() : 0) + n + separators * c.groupSeparator.size());
    if (value < 0) out += c.negativeSign;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        if (c.GroupAfter(n - 1 - i)) out += c.groupSeparator;
    }
    return out;
}

std::string TextFormat::Format(std::string_view composite, std::span<const FormatArg> args, const Culture& c) {
    // Room for the composite's own text only: a short result ("45%", a count) then stays in the string
    // itself, with nothing taken from the heap for a text that is set again every frame.
    std::string out;
    out.reserve(composite.size());
    for (size_t i = 0; i < composite.size(); ++i) {
        const char ch = composite[i];
        if (ch == '}') {
            if (i + 1 < composite.size() && composite[i + 1] == '}') ++i;
            else Warn("lone closing brace", composite);
            out.push_back('}');
            continue;
        }
        if (ch != '{') {
            out.push_back(ch);
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        const size_t close = composite.find('}', i);
        if (close == std::string_view::npos) {
            Warn("unclosed item", composite);
            out.append(composite.substr(i));
            break;
        }
        const std::string_view item = composite.substr(i + 1, close - i - 1);
        const std::string_view raw = composite.substr(i, close - i + 1);
        i = close;

        const size_t colon = item.find(':');
        std::string_view head = item.substr(0, colon);
        const std::string_view itemFormat = colon == std::string_view::npos ? std::string_view{}
                                                                            : item.substr(colon + 1);
        const size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
        int index = -1, align = 0;
        auto [p, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        bool ok = ec == std::errc{} && p == indexText.data() + indexText.size() && index >= 0;
        if (ok && comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            auto [q, ec2] = std::from_chars(a.data(), a.data() + a.size(), align);
            ok = ec2 == std::errc{} && q == a.data() + a.size();
        }
        if (!ok || static_cast<size_t>(index) >= args.size()) {
            Warn(ok ? "missing argument for" : "bad item in", composite);
            out.append(raw);
            continue;
        }
        // A text table from a bundle must not ask for a gigabyte of spaces.
        if (align > kMaxAlignment || align < -kMaxAlignment) {
            Warn("alignment too wide in", composite);
            out.append(raw);
            continue;
        }
        std::string text = ToString(args[static_cast<size_t>(index)], itemFormat, c);
        // Alignment counts characters, not bytes, so "₩" pads like any other sign.
        size_t chars = 0;
        for (const char b : text)
            if ((static_cast<unsigned char>(b) & 0xC0) != 0x80) ++chars;
        const size_t width = static_cast<size_t>(std::abs(align));
        if (chars < width) {
            const std::string pad(width - chars, ' ');
            text = align > 0 ? pad + text : text + pad;
        }
        out += text;
    }
    return out;
}

} // namespace Tarvo::Lib
