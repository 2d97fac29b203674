/*
 * Turns component state into the two forms of the scene dump: PlainText, ColorText and Number
 * build text, while RoundNumbers changes a JSON tree in place. Both forms show fractions under
 * 0.005 in size as zero.
 */
#include "engine/object/DumpFormat.h"

#include <cmath>
#include <cstdio>

namespace engine::dump {

namespace {

using OJson = nlohmann::ordered_json;

// Two decimals, as a double whose text is short.
double Rounded(float v) { return std::fabs(v) < 0.005f ? 0.0 : std::round(static_cast<double>(v) * 100) / 100; }

std::string ValueText(const OJson& v) {
    if (v.is_string()) return v.get<std::string>();
    // Must come before is_number, which is true for fractions as well.
    if (v.is_number_float()) return Number(v.get<float>());
    if (v.is_number()) return v.dump();
    if (v.is_array()) {
        std::string out = "(";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + ValueText(v[i]);
        return out + ")";
    }
    return v.dump();
}

} // namespace

std::string Number(float v) {
    // Without this, -0.004 would print as "-0.00" and end up as "-0".
    if (std::fabs(v) < 0.005f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    // Shortest form: 12.50 -> 12.5, 3.00 -> 3.
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above, so 100.00 becomes "100." and then "100", not "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

OJson ColorPart(Color c) { return OJson::array({c.r, c.g, c.b, c.a}); }

std::string ColorText(const OJson& rgba) { return ValueText(rgba); }

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

std::string PlainText(const OJson& part) {
    std::string out;
    for (auto it = part.begin(); it != part.end(); ++it) out += " " + it.key() + "=" + ValueText(it.value());
    return out;
}

// Whole numbers, texts and keys stay as they are; 12.3456 becomes 12.35.
void RoundNumbers(OJson& j) {
    if (j.is_number_float()) {
        j = Rounded(j.get<float>());
        return;
    }
    if (j.is_structured())
        for (auto& v : j) RoundNumbers(v);
}

} // namespace engine::dump
