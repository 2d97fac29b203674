#pragma once
// Fades, disables or lets taps through a whole UI subtree. Groups multiply down the tree until one
// ignores its parents.

#include "engine/object/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    [[nodiscard]] float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }

    // What the enabled groups on and above an object allow: alphas multiply, one group that says no turns
    // interaction or blocking off, and a group that ignores its parents is the last one counted.
    [[nodiscard]] static float AlphaAt(const GameObject* object);
    [[nodiscard]] static bool InteractableAt(const GameObject* object);
    [[nodiscard]] static bool BlocksRaycastsAt(const GameObject* object);

    // Its part of the scene dump (the text form as dump::PlainText draws it).
    bool DumpState(nlohmann::ordered_json& part) const override;
};

} // namespace engine
