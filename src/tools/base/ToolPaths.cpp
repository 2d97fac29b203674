#include "tools/base/ToolPaths.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Tarvo::Tool {

namespace fs = std::filesystem;

bool SafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool SafeRelativePath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                         : slash - start);
        if (!SafeName(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool InsideRoot(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto ri = r.begin();
    auto pi = p.begin();
    for (; ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue; // a trailing separator of the root
        if (pi == p.end() || *ri != *pi) return false;
    }
    return true;
}

std::optional<fs::path> ConfinedPath(const fs::path& root, std::string_view relative) {
    if (!SafeRelativePath(relative)) return std::nullopt;
    fs::path joined = root / fs::path(std::string(relative));
    if (!InsideRoot(root, joined)) return std::nullopt;
    return joined;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::string WriteWholeFile(const fs::path& path, std::string_view bytes) {
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return std::strerror(errno);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return "write failed";
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec.message();
    }
    return "";
}

} // namespace Tarvo::Tool
