#pragma once
// Where the developer tools may read and write. Names that come from a text field, a script or a list
// file never steer a path outside its folder: a name is one path part of [A-Za-z0-9_.-], a relative path
// is such parts joined by '/', and the joined path must still lie under its root once made canonical.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::Tool {

// One path part: [A-Za-z0-9_.-]+, not "." or "..".
[[nodiscard]] bool SafeName(std::string_view name);
// Parts of SafeName joined by '/' (no leading '/', no drive letter, no "..", no empty part).
[[nodiscard]] bool SafeRelativePath(std::string_view path);
// root / relative when `relative` is SafeRelativePath and the canonical result lies under the canonical
// root (a link inside the root that points out is refused too); nullopt otherwise.
[[nodiscard]] std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& root,
                                                                std::string_view relative);
// Whether `path`, made canonical as far as it exists, lies under the canonical `root`.
[[nodiscard]] bool InsideRoot(const std::filesystem::path& root, const std::filesystem::path& path);

// The whole file as bytes; nullopt when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// Writes the bytes through a temporary beside the file and renames it over, so a failed write leaves
// the older file whole. The reason on failure, "" on success.
[[nodiscard]] std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace Tarvo::Tool
