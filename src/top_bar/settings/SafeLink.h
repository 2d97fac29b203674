#pragma once
// Links that come with the game data (the terms and the support page) open only as https addresses on
// the hosts the setting "link_hosts" lists (comma separated; without it, the hosts of the game's own
// pages, settings "url_base" and "privacy_url"). Anything else is refused and logged.

#include <string>
#include <string_view>

namespace Tarvo::Top {

// The host of an https address ("https://host[:port]/..."), empty when the address is not https.
[[nodiscard]] std::string HttpsHost(std::string_view url);
[[nodiscard]] bool IsAllowedLink(std::string_view url);
// Opens the link when it is allowed; false (and a warning) otherwise.
bool OpenDataLink(std::string_view url);

} // namespace Tarvo::Top
