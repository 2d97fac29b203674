/*
 * Converts points, rotations and scales between a transform's local space and the world by walking
 * up the parents. The hierarchy itself belongs to GameObject, which parent, SetParent and the
 * child lookups ask. World values are computed at each call, not stored, and the world setters
 * convert to local ones and go through the SetLocal methods, so Changed runs for them too.
 */
#include "engine/object/Transform.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Turns x and y and leaves z alone: (1, 0, 0) by 90 degrees gives about (0, 1, 0).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDeg, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

Transform::Transform() { MarkAsTransform(); }

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move. With scale 2, rotation 90 and position (10, 0, 0), the point
    // (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (10, 2, 0).
    Vector3 p = Rotate(local.Scale(localScale_), localRotation_) + localPosition_;
    if (Transform* par = parent()) return par->TransformPoint(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    // Undoes TransformPoint in reverse order, so the outermost parent comes off first.
    if (Transform* par = parent()) p = par->InverseTransformPoint(world);
    p = Rotate(p - localPosition_, -localRotation_);
    // An axis scaled to 0 has no inverse; it gives 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vector3 Transform::position() const {
    if (Transform* par = parent()) return par->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* par = parent()) SetLocalPosition(par->InverseTransformPoint(world));
    else SetLocalPosition(world);
}

float Transform::rotation() const {
    // The sum is not wrapped: 270 under a parent at 180 reads 450.
    float r = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* par = parent();
    SetLocalRotation(par ? worldDegrees - par->rotation() : worldDegrees);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A plain product per axis that ignores rotations between the levels.
    for (Transform* p = parent(); p; p = p->parent()) s = s.Scale(p->localScale_);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (gameObject()) gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject() ? gameObject()->GetChild(index) : nullptr;
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* c = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return c ? c->transform() : nullptr;
}

void RegisterTransformComponent(ComponentRegistry& registry) {
    registry.Register<Transform>("Transform", [](ComponentBuilder<Transform>& b) {
        // The names bind to local values, so "position" in a description is relative to the
        // parent.
        b.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
        b.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
        b.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
    });
}

} // namespace engine
