#pragma once
// The project's sorting layers, back to front: renderers name one and the game also picks them by
// index into this list. "Default" is always there.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Back to front. An empty list, or one without "Default", gets "Default" in front.
    static void SetLayers(std::vector<std::string> names);
    [[nodiscard]] static const std::vector<std::string>& layers();
    // -1 when unknown.
    [[nodiscard]] static int IndexOf(std::string_view name);
    // Empty when out of range.
    [[nodiscard]] static std::string NameOf(int index);
};

} // namespace engine
