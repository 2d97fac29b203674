#include "engine/ui/CanvasGroup.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UiComponents.h"

namespace engine {

namespace {

// Calls fn for every enabled group from the object up, stopping after one that ignores its parents.
template <class Fn>
void EachGroup(const GameObject* o, Fn&& fn) {
    for (; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            fn(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1;
    EachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool ok = true;
    EachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool ok = true;
    EachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void RegisterCanvasGroup(ComponentRegistry& registry) {
    registry.Register<CanvasGroup>("CanvasGroup", [](ComponentBuilder<CanvasGroup>& b) {
        b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
        b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
}

bool CanvasGroup::DumpState(nlohmann::ordered_json& part) const {
    if (enabled() && alpha != 1) part["alpha"] = alpha;
    return true;
}

} // namespace engine
