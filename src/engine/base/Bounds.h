#pragma once
// An axis-aligned box in world space: what a renderer covers.

#include "engine/base/Math.h"

#include <algorithm>

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{}; // half the size

    [[nodiscard]] static Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    [[nodiscard]] Vector3 size() const { return extents * 2; }
    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    // Grows to hold the other box too (the union of two renderers' bounds).
    void Encapsulate(const Bounds& o) {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        *this = FromMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                           {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
    }
    void Encapsulate(Vector3 p) { Encapsulate(Bounds{p, {}}); }
    [[nodiscard]] bool Contains(Vector3 p) const {
        const Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace engine
