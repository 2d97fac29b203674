/*
 * Stores the points of a line and derives its bounds and its scene dump part from them. Points are
 * kept as given and converted only when read through WorldPosition, so with useWorldSpace off the
 * bounds and the dump follow the transform.
 */
#include "engine/render/LineRenderer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"

#include <algorithm>

namespace engine {

// A negative count is taken as 0; cast unchecked, it would become a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

// Does not grow the line, so SetPositionCount has to make room first.
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    const Transform* t = transform();
    return useWorldSpace || !t ? p : t->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    const Transform* t = transform();
    // Without points, an empty box at the object's position.
    if (positions_.empty()) return {t ? t->position() : Vector3{}, {}};
    // Starts from the first point, so the world origin is not drawn into the box.
    Bounds b{WorldPosition(0), {}};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // Half the wider end on each side: widths 0.1 and 0.3 with multiplier 2 add 0.3 in x and y.
    const float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    b.extents += Vector3{half, half, 0};
    return b;
}

void RegisterLineRenderer(ComponentRegistry& registry) {
    registry.Register<LineRenderer>(
        "LineRenderer",
        [](ComponentBuilder<LineRenderer>& b) {
            // A property because the points are private and go through the accessors.
            b.Property<std::vector<Vector3>>(
                "positions", [](const LineRenderer& t) { return t.positions(); },
                [](LineRenderer& t, const std::vector<Vector3>& v) { t.SetPositions(v); });
            b.Field("startColor", &LineRenderer::startColor).Field("endColor", &LineRenderer::endColor);
            b.Field("startWidth", &LineRenderer::startWidth).Field("endWidth", &LineRenderer::endWidth);
            b.Field("widthMultiplier", &LineRenderer::widthMultiplier);
            b.Field("useWorldSpace", &LineRenderer::useWorldSpace).Field("loop", &LineRenderer::loop);
        },
        "Renderer");
}

// A disabled line answers true with an empty part, so it shows nothing and describers are not
// asked about it.
bool LineRenderer::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (int i = 0; i < positionCount(); ++i) {
        const Vector3 p = WorldPosition(i);
        points.push_back(nlohmann::ordered_json::array({p.x, p.y}));
    }
    part["line"] = points;
    return true;
}

// Gives the number of points, as in " line=2", or no text for the empty part of a disabled line.
std::string LineRenderer::DumpText(const nlohmann::ordered_json& part) const {
    return part.contains("line") ? " line=" + std::to_string(part["line"].size()) : std::string();
}

} // namespace engine
