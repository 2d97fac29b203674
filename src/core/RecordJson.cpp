/*
 * Converts scalars, map keys and whole texts between JSON and the types that record fields use.
 * Each read checks the JSON type first and on failure returns false with a reason, leaving a
 * scalar's target untouched. The readers of containers and records prefix that reason with their
 * own key or index, so the message grows into a full path on the way out.
 */
#include "core/RecordJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Tarvo::Lib {

using nlohmann::ordered_json;

namespace {

const char* TypeName(const ordered_json& j) {
    switch (j.type()) {
    case ordered_json::value_t::null: return "null";
    case ordered_json::value_t::object: return "an object";
    case ordered_json::value_t::array: return "an array";
    case ordered_json::value_t::string: return "text";
    case ordered_json::value_t::boolean: return "a bool";
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned: return "an integer";
    case ordered_json::value_t::number_float: return "a fraction";
    default: return "a value";
    }
}

// A whole number of the given range from an integer, an integral fraction or decimal text (servers written
// in other languages send numbers as text at times); anything else, or a value out of range, fails.
template <class T> bool ReadWhole(const ordered_json& j, T& out, std::string& error, const char* what) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    auto outOfRange = [&] {
        error = std::string(": ") + j.dump() + " does not fit " + what;
        return false;
    };
    // This test comes first because is_number_integer also holds for unsigned values: read as
    // signed, 18446744073709551615 would wrap to -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return outOfRange();
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(lo) || v > static_cast<std::int64_t>(hi)) return outOfRange();
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The lowest value is a power of two, exact as a double; its negation is the first value past the top.
        const double lowest = static_cast<double>(lo);
        // For int the bounds are -2147483648 and 2147483648, so 2147483647.0 passes and
        // 2147483648.0 fails. The 64-bit maximum is not exact as a double, so comparing with hi
        // would admit 2^63. A fraction such as 3.5 is also reported as not fitting.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lowest || d >= -lowest)
            return outOfRange();
        out = static_cast<T>(d);
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        T v{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be consumed: "12" is read, while "12abc", " 12" and "+12" fail.
        // Digits beyond the range fail too, with the type error below rather than the range one.
        if (ec == std::errc{} && end == s.data() + s.size() && !s.empty()) {
            out = v;
            return true;
        }
    }
    error = RecordTypeError(what, j);
    return false;
}

} // namespace

std::string RecordTypeError(const char* expected, const ordered_json& got) {
    return std::string(": expected ") + expected + ", got " + TypeName(got);
}

std::string RecordErrorPath(std::string_view key, const std::string& inner) {
    std::string path(key);
    if (inner.empty()) return path;
    // "coins" with ": expected text" gives "coins: expected text", "stages" with "[3]: ..." gives
    // "stages[3]: ...", and a nested "coins: ..." under "player" gives "player.coins: ...".
    if (inner[0] != ':' && inner[0] != '[') path += '.';
    return path + inner;
}

bool RecordRead(const ordered_json& j, int& out, std::string& error) {
    return ReadWhole(j, out, error, "a 32-bit integer");
}

bool RecordRead(const ordered_json& j, std::int64_t& out, std::string& error) {
    return ReadWhole(j, out, error, "a 64-bit integer");
}

bool RecordRead(const ordered_json& j, bool& out, std::string& error) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    // Covers signed and unsigned numbers: 0 is false and any other integer true. Fractions and
    // text fail.
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>() != 0;
        return true;
    }
    error = RecordTypeError("a bool", j);
    return false;
}

bool RecordRead(const ordered_json& j, std::string& out, std::string& error) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_null()) return true; // a text field without a value keeps its default
    // A number sent for a text field becomes its JSON spelling, so 12 is stored as "12".
    if (j.is_number()) {
        out = j.dump();
        return true;
    }
    error = RecordTypeError("text", j);
    return false;
}

ordered_json RecordWrite(int v, JsonNulls) { return v; }
ordered_json RecordWrite(std::int64_t v, JsonNulls) { return v; }
ordered_json RecordWrite(bool v, JsonNulls) { return v; }
ordered_json RecordWrite(const std::string& v, JsonNulls) { return v; }

std::string RecordKeyText(int key) { return std::to_string(key); }
const std::string& RecordKeyText(const std::string& key) { return key; }

bool RecordKeyRead(const std::string& text, int& out) {
    // Parses straight into out, so "12abc" returns false yet leaves 12 there; the result must be
    // checked before the key is used.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool RecordKeyRead(const std::string& text, std::string& out) {
    out = text;
    return true;
}

std::string RecordText(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<ordered_json> ParseRecordText(std::string_view text, std::string* error) {
    auto j = ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

} // namespace Tarvo::Lib
