#include "engine/physics/PolygonCollider2D.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsComponents.h"

#include <cmath>

namespace engine {

namespace {

// On the segment a-b, within a hair for rounding.
bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float cross = ab.x * ap.y - ab.y * ap.x;
    const float len = ab.Magnitude();
    if (std::fabs(cross) > 1e-5f * (len > 1 ? len : 1)) return false;
    const float dot = ab.x * ap.x + ab.y * ap.y;
    return dot >= 0 && dot <= ab.x * ab.x + ab.y * ab.y;
}

} // namespace

bool PolygonCollider2D::OverlapPoint(Vector2 world) const {
    if (points.size() < 3) return false;
    const Vector2 p = ToShape(world);
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        if (OnSegment(p, a, b)) return true;
        // Even-odd rule: count the edges a ray to the right crosses.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

Bounds PolygonCollider2D::bounds() const {
    const Transform* t = transform();
    if (points.empty() || !t) return t ? Bounds{t->position(), {}} : Bounds{};
    Bounds b{t->TransformPoint({points[0].x + offset.x, points[0].y + offset.y, 0}), {}};
    for (const Vector2& q : points) b.Encapsulate(t->TransformPoint({q.x + offset.x, q.y + offset.y, 0}));
    return b;
}

bool PolygonCollider2D::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Vector2& q : points) list.push_back({q.x, q.y});
    nlohmann::ordered_json shape = {{"shape", "polygon"}, {"points", list}};
    if (offset != Vector2{}) shape["offset"] = {offset.x, offset.y};
    part["collider"] = shape;
    return true;
}

std::string PolygonCollider2D::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("collider")) return {};
    return " collider=polygon(" + std::to_string(points.size()) + ")";
}

void RegisterPolygonCollider2D(ComponentRegistry& registry) {
    registry.Register<PolygonCollider2D>(
        "PolygonCollider2D",
        [](ComponentBuilder<PolygonCollider2D>& b) { b.Field("points", &PolygonCollider2D::points); }, "Collider2D");
}

} // namespace engine
