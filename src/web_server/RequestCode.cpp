/*
 * Derives four digits from a text and a minute, and checks a given code by deriving it again for
 * the neighbouring minutes.
 */
#include "web_server/RequestCode.h"

namespace webserver {

std::string RequestCode(std::string_view source, std::int64_t unixMinute) {
    const std::string minute = std::to_string(unixMinute);
    std::string code(4, '0');
    if (source.empty() || minute.empty()) return code;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(source[i * source.size() / 4]);
        // With "abcdefgh" and minute 28401234, the bytes 97, 99, 101 and 103 modulo 8 pick
        // positions 1, 3, 5 and 7: "8024".
        code[i] = minute[c % minute.size()];
    }
    return code;
}

bool RequestCodeMatches(std::string_view code, std::string_view source, std::int64_t unixSeconds) {
    if (code.size() != 4) return false;
    const std::int64_t minute = unixSeconds / 60; // as the game divides its clock
    for (std::int64_t m = minute - 1; m <= minute + 1; ++m)
        if (RequestCode(source, m) == code) return true;
    return false;
}

} // namespace webserver
