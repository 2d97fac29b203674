#include "core/scene/UtilTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace Tarvo::Lib {

engine::Transform* UtilTransform::FindChildByName(engine::Transform* parent, std::string_view name) {
    return FirstChildOrDefault(parent, [name](engine::Transform* t) { return t->gameObject()->name() == name; });
}

engine::Transform* UtilTransform::FirstChildOrDefault(engine::Transform* parent,
                                                     const std::function<bool(engine::Transform*)>& query) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (!child || child->gameObject()->IsDestroyed()) continue;
        if (query(child)) return child;
        if (engine::Transform* hit = FirstChildOrDefault(child, query)) return hit;
    }
    return nullptr;
}

} // namespace Tarvo::Lib
