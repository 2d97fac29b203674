#pragma once
// The transform of a UI element: a rectangle placed by anchors in its parent's rectangle. The size is
// the parent's size between the anchors plus sizeDelta; the anchored position is the pivot's offset
// from the anchor point. The local position (what Transform draws from) follows both, and a parent
// whose size changes moves and resizes its rect children with it.

#include "engine/base/Math.h"
#include "engine/object/Transform.h"

#include <array>

namespace engine {

class GameObject;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    [[nodiscard]] Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (a point when min == max).
    void SetAnchors(Vector2 min, Vector2 max);
    // Moves the rectangle so that the new pivot sits where the old one did not: the pivot is a property
    // of the rectangle, and the anchored position keeps its value.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }

    // Edges relative to the anchors: lower-left and upper-right corners' offsets.
    [[nodiscard]] Vector2 offsetMin() const;
    [[nodiscard]] Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis whatever the anchors stretch.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space (origin at the pivot).
    [[nodiscard]] Rect rect() const;
    [[nodiscard]] float width() const { return rect().width; }
    [[nodiscard]] float height() const { return rect().height; }
    // The parent's rectangle; zero size when the parent is not a rect transform.
    [[nodiscard]] Rect parentRect() const;
    [[nodiscard]] RectTransform* parentRectTransform() const;
    // The anchored x of this element plus those of every rect ancestor up to the first parent that is
    // not a rect transform: how far the layout has pushed it sideways.
    [[nodiscard]] float AnchoredXThroughAncestors() const;

    // World corners, clockwise from the lower left (lower left, upper left, upper right, lower right).
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
    // Whether a world point lies inside the rectangle (any rotation or scale).
    [[nodiscard]] bool ContainsWorldPoint(Vector3 world) const;

    // Places this rectangle again from its anchored position and the parent's current size, then its
    // rect children. Called when a parent's size changes; rarely needed by hand.
    void RefreshLayout();

protected:
    void Changed() override;

private:
    // Where the anchor reference point lies in the parent's local space.
    [[nodiscard]] Vector2 AnchorReference() const;
    void Place();
    void RefreshChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    bool placing_ = false;
};

// The object's rect transform, swapping a plain transform for one first (as adding a UI component
// does). The old transform goes at once: hold no pointer to it across this call.
RectTransform* EnsureRectTransform(GameObject* go);

} // namespace engine
