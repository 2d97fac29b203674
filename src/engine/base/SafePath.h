#pragma once
// Names that come from outside (zip entries, resource paths in descriptions) before they meet the disk.

#include <string_view>

namespace engine {

// True for a relative path of plain components: no "..", ".", empty components, leading "/",
// backslashes, drive letters or NUL bytes. A trailing "/" marks a folder entry.
[[nodiscard]] bool IsSafeEntryName(std::string_view name);

} // namespace engine
