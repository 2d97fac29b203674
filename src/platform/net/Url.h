#pragma once
// Percent-encoding for form fields, queries and names stored by the server (RFC 3986: letters, digits and
// "-._~" stay, every other byte of the UTF-8 text becomes %XX).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Url {
public:
    [[nodiscard]] static std::string Escape(std::string_view text);
    // nullopt on a broken escape ("%4", "%zz"); '+' stays '+' unless formPlus is set.
    [[nodiscard]] static std::optional<std::string> Unescape(std::string_view text, bool formPlus = false);
    // "a=1&b=2" from fields in the given order.
    [[nodiscard]] static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};

} // namespace platform
