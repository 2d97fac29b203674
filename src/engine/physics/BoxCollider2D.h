#pragma once
// A rectangular tap area of `size` local units around the offset.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    Vector2 size{1, 1};

    [[nodiscard]] bool OverlapPoint(Vector2 world) const override;
    [[nodiscard]] Bounds bounds() const override;

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;
};

} // namespace engine
