#pragma once
// A 2D tap area on a scene object: the shape a tap must land in to reach the object's mouse messages
// (IMouseHandler). Shapes lie in the object's local space, moved by `offset`; the world hit-tester
// (Physics2D) tests them through the cameras, front to back in sorting order. A trigger takes taps
// like any other collider.

#include "engine/base/Bounds.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"

namespace engine {

class Collider2D : public Component {
public:
    Vector2 offset{};
    bool isTrigger = false;

    // Whether a world point lies in the shape (edges included).
    [[nodiscard]] virtual bool OverlapPoint(Vector2 world) const = 0;
    // The world box around the shape.
    [[nodiscard]] virtual Bounds bounds() const = 0;

protected:
    Collider2D() = default;
    // The first collider of an engine puts the world hit-tester in place.
    void Awake() override;
    // The point in local space, relative to the offset.
    [[nodiscard]] Vector2 ToShape(Vector2 world) const;
};

} // namespace engine
