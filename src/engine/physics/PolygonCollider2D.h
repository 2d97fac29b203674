#pragma once
// A tap area bounded by one closed path of local points (in order, either way round). Fewer than
// three points enclose nothing.

#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    std::vector<Vector2> points;

    [[nodiscard]] bool OverlapPoint(Vector2 world) const override;
    [[nodiscard]] Bounds bounds() const override;

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;
};

} // namespace engine
