/*
 * Holds one list of layer names for the whole process, in which a layer's position is its index;
 * replacing the list can change what an index obtained earlier refers to.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
} // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // {"Back", "Front"} becomes {"Default", "Back", "Front"}, but {"Back", "Default"} stays as
    // given, with "Default" at index 1.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    Layers() = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

int SortingLayer::IndexOf(std::string_view name) {
    const auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

std::string SortingLayer::NameOf(int index) {
    const auto& l = Layers();
    return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(index)] : std::string{};
}

} // namespace engine
