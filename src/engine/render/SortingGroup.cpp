/*
 * Translates a sorting group's layer name to and from an index through SortingLayer, and registers
 * the name and order as fields.
 */
#include "engine/render/SortingGroup.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

// An unknown name gives -1 from IndexOf and reads as 0 here.
int SortingGroup::sortingLayerIndex() const { return std::max(0, SortingLayer::IndexOf(sortingLayerName)); }

bool SortingGroup::SetSortingLayerIndex(int index) {
    std::string name = SortingLayer::NameOf(index);
    // An index out of range leaves the current name untouched.
    if (name.empty()) return false;
    sortingLayerName = std::move(name);
    return true;
}

void RegisterSortingGroup(ComponentRegistry& registry) {
    registry.Register<SortingGroup>("SortingGroup", [](ComponentBuilder<SortingGroup>& b) {
        b.Field("sortingLayerName", &SortingGroup::sortingLayerName).Field("sortingOrder", &SortingGroup::sortingOrder);
    });
}

} // namespace engine
