#pragma once
// A round tap area of `radius` around the offset. It stays round under any scale: the radius grows
// with the larger of the object's two world scales.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    float radius = 0.5f;

    // The radius in world units.
    [[nodiscard]] float worldRadius() const;
    [[nodiscard]] Vector2 worldCenter() const;
    [[nodiscard]] bool OverlapPoint(Vector2 world) const override;
    [[nodiscard]] Bounds bounds() const override;

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;
};

} // namespace engine
