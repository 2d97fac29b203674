#pragma once
// A drawn polyline (the game's paylines use two points): points in world or local space, a colour
// and width that run from the start to the end.

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;

    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at zero; extra ones go.
    void SetPositionCount(int count);
    // Out of range: a zero point (and nothing set).
    [[nodiscard]] Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 p);
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    [[nodiscard]] const std::vector<Vector3>& positions() const { return positions_; }
    // A point where it is drawn: itself in world space, through the transform otherwise.
    [[nodiscard]] Vector3 WorldPosition(int index) const;

    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    bool useWorldSpace = true;
    bool loop = false;

    // Sets both ends' widths.
    void SetWidth(float w) { startWidth = endWidth = w; }
    [[nodiscard]] Bounds bounds() const override;

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    std::vector<Vector3> positions_;
};

} // namespace engine
