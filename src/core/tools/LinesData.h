#pragma once
// The line file of the stage-authoring tools: the paylines of an engine-v1 stage as drawn lines.

#include "engine/base/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace Tarvo::Lib {

struct LineData {
    std::vector<engine::Vector2> positions; // the corners of the drawn line, in drawing order
    engine::Color color{0, 0, 0, 0};        // red, green, blue, alpha from 0 to 1 (keys x, y, z, w)
};

struct LinesData {
    float slotWidth = 0;
    float slotHeight = 0;
    float lineWidth = 0;
    std::vector<LineData> lines; // one per payline, in payline order

    // A missing key keeps its default; nullopt (logged) for a text that is not a line file.
    [[nodiscard]] static std::optional<LinesData> Parse(std::string_view json);
};

void to_json(nlohmann::ordered_json& j, const LineData& d);
void from_json(const nlohmann::ordered_json& j, LineData& d);
void to_json(nlohmann::ordered_json& j, const LinesData& d);
void from_json(const nlohmann::ordered_json& j, LinesData& d);

} // namespace Tarvo::Lib
