#pragma once
// Sorts every renderer under its object as one unit, at its own sorting layer and order.

#include "engine/object/Component.h"

#include <string>

namespace engine {

class SortingGroup : public Component {
public:
    SortingGroup() = default;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    [[nodiscard]] int sortingLayerIndex() const;
    bool SetSortingLayerIndex(int index);
};

} // namespace engine
