#pragma once
// Finds the objects whose scale would give them an empty bounding box: Check walks a UI tree and logs
// each transform with a local scale of 0 on any axis.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Lib {

class InvalidAABBFinder : public engine::Component {
public:
    InvalidAABBFinder() = default;

    engine::Ref<engine::RectTransform> root;

    void Check();
};

} // namespace Tarvo::Lib
