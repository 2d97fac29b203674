#pragma once
// Hit-testing of scene colliders. Front to back means: higher sorting layer, then higher sorting
// order (of the object's renderer, or of the nearest sorting group above it, which wins), then nearer
// the camera (smaller z), then later in the hierarchy, as drawn. A collider takes part while enabled
// on an active object that is not on the "Ignore Raycast" layer (2).
//
// A screen point goes through the cameras, highest depth first; the first camera whose viewport holds
// the point and that sees a collider there (its culling mask has the collider's layer) decides.

#include "engine/base/Math.h"

#include <vector>

namespace engine {

class Camera;
class Collider2D;
class Engine;
class GameObject;

class Physics2D {
public:
    static constexpr int kIgnoreRaycastLayer = 2;

    // Every collider that holds the world point, front first; the layer mask filters objects' layers.
    // Pointers are for this call only.
    [[nodiscard]] static std::vector<Collider2D*> OverlapPointAll(Vector2 world, int layerMask = -1);
    [[nodiscard]] static Collider2D* OverlapPoint(Vector2 world, int layerMask = -1);
    // The front collider's object under a screen point, or null.
    [[nodiscard]] static GameObject* Raycast(Vector2 screenPoint);

    // Makes it the engine's world hit-tester (behind the UI's). InstallOnce: the first time only (each
    // collider asks as it wakes), so one put in place by hand stays.
    static void Install(Engine& engine);
    static void InstallOnce(Engine& engine);
};

} // namespace engine
