#pragma once
// Floats in the stored and uploaded JSON forms are written in their shortest round-trip text for their
// own width: 0.1f is "0.1", not "0.10000000149011612". nlohmann::json holds doubles, so a float is
// carried as the double nearest to its shortest text.

#include <charconv>
#include <cstdlib>
#include <string>

namespace Tarvo::Lib {

[[nodiscard]] inline double JsonFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// The shortest text that reads back as the same float.
[[nodiscard]] inline std::string FloatText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::to_string(value);
}

} // namespace Tarvo::Lib
