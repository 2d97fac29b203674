#pragma once
// The four-digit request code the game sends as "code": digits of the UTC unix minute, picked by four
// characters of the text it covers. It ties a request to its text and its minute, nothing more; the
// server checks it to turn away requests that were not built by the game's rule, never as a login.

#include <cstdint>
#include <string>
#include <string_view>

namespace webserver {

// The code of `source` in the unix minute `unixMinute` (unix seconds / 60).
[[nodiscard]] std::string RequestCode(std::string_view source, std::int64_t unixMinute);

// True when `code` is the code of `source` in the minute of `unixSeconds` or in the minute before or
// after it: a request built just before a minute turns, or by a clock a little ahead, still passes.
[[nodiscard]] bool RequestCodeMatches(std::string_view code, std::string_view source, std::int64_t unixSeconds);

} // namespace webserver
