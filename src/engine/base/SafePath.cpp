/*
 * Checks an outside name by its whole text first, then component by component, without touching
 * the disk.
 */
#include "engine/base/SafePath.h"

#include <cctype>

namespace engine {

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.size() > 0xffff) return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    std::string_view rest = name;
    // Only one slash is dropped: "a/b/" passes as "a/b", while "a//" leaves "a/", whose empty last
    // component is refused.
    if (rest.back() == '/') rest.remove_suffix(1); // a folder entry
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

} // namespace engine
