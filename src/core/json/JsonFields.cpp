#include "core/json/JsonFields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/json/JsonText.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {

using Json = JsonFields::Json;

namespace {

const char* KindName(const Json& j, const JsonReadRules& rules) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "text";
    case Json::value_t::boolean: return rules.flag;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a fraction";
    default: return "a value";
    }
}

// A whole number that fits T: an integer, an integral fraction, or decimal text (some servers send numbers
// as text). Anything else, or a value out of range, fails: money is never narrowed.
template <class T>
bool ReadWhole(const Json& j, T& out, std::string& error, const char* what, const JsonReadRules& rules) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    auto outOfRange = [&] {
        error = ": " + j.dump() + " does not fit " + what;
        return false;
    };
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return outOfRange();
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) return outOfRange();
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(hi)) return outOfRange();
        } else {
            if (v < static_cast<std::int64_t>(lo) || v > static_cast<std::int64_t>(hi)) return outOfRange();
        }
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Both ends as doubles: lo is exact, and hi + 1 is a power of two, so ">= top" excludes past the end.
        const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) || d >= top) return outOfRange();
        out = static_cast<T>(d);
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        T v{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (!s.empty() && ec == std::errc{} && end == s.data() + s.size()) {
            out = v;
            return true;
        }
    }
    return JsonFields::TypeError(what, j, error, rules);
}

} // namespace

std::string JsonFields::Path(std::string_view key, const std::string& inner) {
    std::string path(key);
    if (inner.empty()) return path;
    if (inner[0] != ':' && inner[0] != '[') path += '.';
    return path + inner;
}

bool JsonFields::TypeError(const char* expected, const Json& got, std::string& error, const JsonReadRules& rules) {
    error = std::string(": expected ") + expected + ", got " + KindName(got, rules);
    return false;
}

void JsonFields::Warn(const std::string& line) { engine::Log::Warning(line); }

bool JsonFields::ReadValue(const Json& j, std::int32_t& out, std::string& error, const JsonReadRules& rules) {
    return ReadWhole(j, out, error, "a 32-bit integer", rules);
}
bool JsonFields::ReadValue(const Json& j, std::int64_t& out, std::string& error, const JsonReadRules& rules) {
    return ReadWhole(j, out, error, "a 64-bit integer", rules);
}
bool JsonFields::ReadValue(const Json& j, std::uint32_t& out, std::string& error, const JsonReadRules& rules) {
    return ReadWhole(j, out, error, "an unsigned 32-bit integer", rules);
}
bool JsonFields::ReadValue(const Json& j, std::uint64_t& out, std::string& error, const JsonReadRules& rules) {
    return ReadWhole(j, out, error, "an unsigned 64-bit integer", rules);
}

bool JsonFields::ReadValue(const Json& j, float& out, std::string& error, const JsonReadRules& rules) {
    double d = 0;
    if (j.is_number()) {
        d = j.get<double>();
    } else if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
            return TypeError("a fraction", j, error, rules);
    } else {
        return TypeError("a fraction", j, error, rules);
    }
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        error = ": " + j.dump() + " does not fit a fraction";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::ReadValue(const Json& j, bool& out, std::string& error, const JsonReadRules& rules) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (j.is_number_integer() || j.is_number_unsigned()) { // 0 and 1 from servers without a flag kind
        out = j.get<std::int64_t>() != 0;
        return true;
    }
    return TypeError(rules.flag, j, error, rules);
}

bool JsonFields::ReadValue(const Json& j, std::string& out, std::string& error, const JsonReadRules& rules) {
    if (j.is_string()) {
        out = j.get<std::string>();
        return true;
    }
    if (j.is_null()) { // a text without a value keeps its default
        return true;
    }
    if (j.is_number()) {
        out = j.dump();
        return true;
    }
    return TypeError("text", j, error, rules);
}

bool JsonFields::KeyRead(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

bool JsonFields::KeyRead(const std::string& text, std::string& out) {
    out = text;
    return true;
}

std::string JsonFields::Text(const Json& j) {
    // What dump(-1, ' ', false, replace) writes: the stage state is written twice a spin.
    std::string text;
    JsonText::AppendDump(text, j, Json::error_handler_t::replace);
    return text;
}

std::string* JsonFields::TextScratch() {
    // A record written while the thread's own objects are torn down (a quit save) gets no kept buffer,
    // as Text dumps afresh then.
    thread_local bool gone = false;
    struct Scratch {
        std::string text;
        ~Scratch() { gone = true; }
    };
    if (gone) return nullptr;
    thread_local Scratch scratch;
    return &scratch.text;
}

void JsonFields::AppendJson(std::string& out, const Json& j) { out += Text(j); }

void JsonFields::AppendFloat(std::string& out, float v) {
    // As the tree holds it: the double nearest the float's shortest text, in the tree's own number form.
    const double d = JsonFloat(v);
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, end);
}

void JsonFields::AppendString(std::string& out, std::string_view s) {
    // Text beyond ASCII goes through the tree's writer, which checks its UTF-8 and replaces what is not.
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += Text(Json(s));
            return;
        }
    }
    out += '"';
    std::size_t run = 0; // the start of the characters that go out as they are
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(code, sizeof code);
        }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

engine::Result<Json> JsonFields::ParseText(std::string_view text) {
    auto j = JsonText::ParseOrDiscarded(text);
    if (j.is_discarded()) return engine::Error{"not valid JSON"};
    return j;
}

} // namespace Tarvo::Lib
