#pragma once
// The UI hit-tester: which UI element a screen point lands on. Canvases are tried front to back
// (overlay canvases over camera ones, then by sorting layer, sorting order, hierarchy order), and
// inside a canvas the graphic drawn last wins. An element takes the tap when it is active and
// enabled, a raycast target, inside its rect, and no enabled canvas group above it lets taps
// through. A non-interactable control still takes the tap (its button just does not fire), so a tap
// on a greyed-out button never reaches what lies under it.

#include "engine/base/Math.h"

#include <vector>

namespace engine {

class Engine;
class GameObject;
class Graphic;

class UIRaycaster {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
    };
    // Every graphic under the point, front first. Pointers are for this call only.
    [[nodiscard]] static std::vector<Hit> RaycastAll(Vector2 screenPoint);
    // The front one, or null.
    [[nodiscard]] static GameObject* Raycast(Vector2 screenPoint);
    // Makes it the engine's input raycaster, so taps and "pointer over UI" go through it.
    static void Install(Engine& engine);
    // Install, the first time for this engine only (each canvas asks as it wakes): a raycaster put in
    // place after that stays.
    static void InstallOnce(Engine& engine);
};

} // namespace engine
