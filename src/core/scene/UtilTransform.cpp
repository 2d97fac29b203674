/*
 * Walks the tree below a transform until a predicate accepts a child; the name search is the same
 * walk with an equality test.
 */
#include "core/scene/UtilTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"

namespace Tarvo::Lib {

engine::Transform* UtilTransform::FindChildByName(engine::Transform* parent, std::string_view name) {
    return FirstChildOrDefault(parent, [name](engine::Transform* t) { return t->gameObject()->name() == name; });
}

engine::Transform* UtilTransform::FirstChildOrDefault(engine::Transform* parent,
                                                      const std::function<bool(engine::Transform*)>& query) {
    if (!parent) return nullptr;
    engine::GameObject* top = parent->gameObject();
    engine::Transform* hit = nullptr;
    engine::ForEachInTree(top, [top, &hit, &query](engine::GameObject& o) {
        // The walk starts at the parent itself, which must not be returned as its own child.
        if (&o == top) return engine::TreeStep::Continue;
        // Nothing below a destroyed object is queried either, so a match there stays hidden.
        if (o.IsDestroyed()) return engine::TreeStep::SkipChildren;
        if (!query(o.transform())) return engine::TreeStep::Continue;
        hit = o.transform();
        return engine::TreeStep::Stop;
    });
    return hit;
}

} // namespace Tarvo::Lib
