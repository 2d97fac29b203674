#include "engine/physics/BoxCollider2D.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    const Vector2 p = ToShape(world);
    return std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

Bounds BoxCollider2D::bounds() const {
    const Rect local{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    return transform() ? WorldBoundsOfRect(*transform(), local) : Bounds{};
}

bool BoxCollider2D::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    nlohmann::ordered_json shape = {{"shape", "box"}, {"size", {size.x, size.y}}};
    if (offset != Vector2{}) shape["offset"] = {offset.x, offset.y};
    part["collider"] = shape;
    return true;
}

std::string BoxCollider2D::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("collider")) return {};
    return " collider=box(" + dump::Number(size.x) + "x" + dump::Number(size.y) + ")";
}

void RegisterBoxCollider2D(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>(
        "BoxCollider2D", [](ComponentBuilder<BoxCollider2D>& b) { b.Field("size", &BoxCollider2D::size); },
        "Collider2D");
}

} // namespace engine
