#include "engine/physics/CircleCollider2D.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsComponents.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CircleCollider2D::worldRadius() const {
    const Transform* t = transform();
    if (!t) return std::fabs(radius);
    const Vector3 s = t->lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vector2 CircleCollider2D::worldCenter() const {
    const Transform* t = transform();
    if (!t) return offset;
    const Vector3 c = t->TransformPoint({offset.x, offset.y, 0});
    return {c.x, c.y};
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    return (world - worldCenter()).Magnitude() <= worldRadius();
}

Bounds CircleCollider2D::bounds() const {
    const Vector2 c = worldCenter();
    const float r = worldRadius();
    const float z = transform() ? transform()->position().z : 0;
    return {{c.x, c.y, z}, {r, r, 0}};
}

bool CircleCollider2D::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    nlohmann::ordered_json shape = {{"shape", "circle"}, {"radius", radius}};
    if (offset != Vector2{}) shape["offset"] = {offset.x, offset.y};
    part["collider"] = shape;
    return true;
}

std::string CircleCollider2D::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("collider")) return {};
    return " collider=circle(r" + dump::Number(radius) + ")";
}

void RegisterCircleCollider2D(ComponentRegistry& registry) {
    registry.Register<CircleCollider2D>(
        "CircleCollider2D", [](ComponentBuilder<CircleCollider2D>& b) { b.Field("radius", &CircleCollider2D::radius); },
        "Collider2D");
}

} // namespace engine
