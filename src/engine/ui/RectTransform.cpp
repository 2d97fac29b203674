/*
 * Keeps two descriptions of a position in step: the anchored position and the local position of
 * the base Transform. Setters store their value and place the rectangle again, and those that can
 * alter its size or pivot also place the rects below it. Place derives the local position from the
 * anchored one; Changed goes the other way when something else moves the transform, and placing_
 * tells the two apart. Sizes are not stored but worked out in rect() from the parent's rectangle,
 * up the chain of rect parents.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/TreeWalk.h"
#include "engine/ui/UiComponents.h"

#include <memory>

namespace engine {

RectTransform* RectTransform::parentRectTransform() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::parentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    // With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 200 *
    // 0.5 + 20 = 120; a pivot of 0.5 puts the left edge at -60. Without a rect parent the size is
    // sizeDelta alone.
    const Rect pr = parentRect();
    const float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = parentRect();
    // The pivot's share of the span between the anchors, inside the parent's rectangle.
    const float ax = Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
    const float ay = Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
    // The parent's rectangle starts at its own pivot's offset: 200 wide with pivot 0.5, it begins
    // at -100, so a share of 0.25 lies at -50.
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::Place() {
    const Vector2 ref = AnchorReference();
    const Vector3 local = localPosition();
    // While this is set, Changed leaves anchoredPosition_ alone instead of computing it back from
    // the position being written. The local z is kept.
    placing_ = true;
    SetLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z});
    placing_ = false;
}

void RectTransform::Changed() {
    Transform::Changed();
    if (placing_) return;
    // Someone moved the local position (a reparent, a tween): the anchored position follows it.
    const Vector2 ref = AnchorReference();
    const Vector3 local = localPosition();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
}

// Places every rect below, parents before their children; a plain transform or a destroyed object keeps
// its subtree as it is.
void RectTransform::RefreshChildren() {
    // Without an object there is no tree to walk.
    GameObject* go = gameObject();
    if (!go) return;
    ForEachInTree(go, [go](GameObject& o) {
        // The walk starts at this object, which RefreshLayout has already placed.
        if (&o == go) return TreeStep::Continue;
        auto* rt = o.IsDestroyed() ? nullptr : dynamic_cast<RectTransform*>(o.transform());
        if (!rt) return TreeStep::SkipChildren;
        rt->Place();
        return TreeStep::Continue;
    });
}

void RectTransform::RefreshLayout() {
    Place();
    RefreshChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both are stored before the single refresh, so no layout is made from one new and one old
    // anchor.
    anchorMin_ = min;
    anchorMax_ = max;
    RefreshLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    RefreshLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    RefreshLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    // Moving changes neither size nor pivot, so the children's local positions stay valid and need
    // no refresh.
    Place();
}

Vector2 RectTransform::offsetMin() const {
    // An anchored x of 10 with sizeDelta 100 and pivot 0.5 gives -40 here and 60 in offsetMax.
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and holds the upper-right one. Taking x from -40 to -30 in that
    // case makes d 10, the size 90 and the anchored x 15, so the right offset is still 15 + 45 =
    // 60.
    const Vector2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    anchoredPosition_ = anchoredPosition_ + Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    RefreshLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: raising the right offset from 60 to 70 gives size 110 and anchored x 15,
    // and the left offset stays 15 - 55 = -40.
    const Vector2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    anchoredPosition_ = anchoredPosition_ + Vector2{d.x * pivot_.x, d.y * pivot_.y};
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect pr = parentRect();
    Vector2 s = sizeDelta_;
    // Solves the width formula of rect() for sizeDelta: 150 wanted in a parent 200 wide with
    // anchors half its width apart gives 50. A later change of the parent's size stretches the
    // result again.
    if (axis == Axis::Horizontal) s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(s);
}

float RectTransform::AnchoredXThroughAncestors() const {
    float x = anchoredPosition_.x;
    for (RectTransform* p = parentRectTransform(); p; p = p->parentRectTransform()) x += p->anchoredPosition_.x;
    return x;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    // Testing in local space undoes rotation and scale, so a plain rectangle check is enough.
    const Vector3 local = InverseTransformPoint(world);
    // A zero scale folds the rectangle away: nothing lies inside it.
    const Vector3 s = lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return rect().Contains(local.xy());
}

RectTransform* EnsureRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    // The cast relies on UseTransform returning the transform handed to it.
    return static_cast<RectTransform*>(go->UseTransform(std::make_unique<RectTransform>()));
}

void RegisterRectTransform(ComponentRegistry& registry) {
    registry.Register<RectTransform>(
        "RectTransform",
        [](ComponentBuilder<RectTransform>& b) {
            // Properties go through the setters, so each value set this way places the rectangle
            // again.
            b.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
            b.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
            b.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
            b.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
            b.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
        },
        "Transform");
}

} // namespace engine
