#include "top_bar/settings/SafeLink.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

namespace Tarvo::Top {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of any http or https address, for the allow-list's defaults.
std::string HostOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    rest = rest.substr(0, rest.find(':'));
    return Lower(rest);
}

std::vector<std::string> AllowedHosts() {
    std::vector<std::string> hosts;
    if (const auto list = engine::Settings::Get("link_hosts")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            if (!item.empty()) hosts.push_back(Lower(item));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return hosts;
    }
    for (const char* key : {"url_base", "privacy_url"}) {
        if (const auto url = engine::Settings::Get(key)) {
            if (std::string h = HostOf(*url); !h.empty()) hosts.push_back(std::move(h));
        }
    }
    return hosts;
}

} // namespace

std::string HttpsHost(std::string_view url) {
    if (Lower(url.substr(0, 8)) != "https://") return {};
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return {};
    }
    std::string_view rest = url.substr(8);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // A user part ("https://good@evil") would hide the real host.
    if (rest.find('@') != std::string_view::npos) return {};
    rest = rest.substr(0, rest.find(':'));
    return Lower(rest);
}

bool IsAllowedLink(std::string_view url) {
    const std::string host = HttpsHost(url);
    if (host.empty()) return false;
    const std::vector<std::string> hosts = AllowedHosts();
    return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

bool OpenDataLink(std::string_view url) {
    if (!IsAllowedLink(url)) {
        engine::Log::Warning("link refused: '" + std::string(url) + "' is not an https address of an allowed host");
        return false;
    }
    return engine::Application::OpenURL(url);
}

} // namespace Tarvo::Top
