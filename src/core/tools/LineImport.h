#pragma once
// Stage-authoring tool: draws an engine-v1 stage's paylines from a line file, or loads a payline table
// into the running stage. It acts only when a control bound to it invokes SetLine().
//
// The drawn lines are kept as the line renderers' settings (name, colours, width, drawing order, local
// positions) under the holder "normal"; the scene's line display receives them through `control`.

#include "core/tools/LinesData.h"
#include "engine/base/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Lib {

enum class LineImportType { LineControl = 0, LineRule = 1 };

// One drawn payline: the object "Line<id>" and its line renderer.
struct DrawnLine {
    std::string name;
    std::string material;
    engine::Color startColor, endColor;
    float width = 0;
    std::string sortingLayer;
    int sortingOrder = 0;
    bool useWorldSpace = false;           // positions are in the object's own space
    engine::Vector3 localPosition{0, 0, 0};
    engine::Vector3 localScale{1, 1, 1};
    std::vector<engine::Vector3> positions;
};

// The holder of the drawn lines, made on first use under `root`.
struct LineHolder {
    std::string name = "normal";
    engine::Vector3 localPosition{0, 0, 0};
    engine::Vector3 localScale{1, 1, 1};
    std::vector<DrawnLine> children;
};

class LineImport {
public:
    // Settings (set on the scene object).
    LineImportType type = LineImportType::LineControl;
    std::string lineDataJson;
    int lineCount = 0;
    std::string lineMaterial;
    std::string sortingLayer;
    int sortingOrder = 0;
    // The engine-v1 payline display (`LineControl1`): receives the list of drawn lines.
    std::function<void(const std::vector<DrawnLine>&)> control;

    // Working state.
    std::vector<DrawnLine> lines;           // the set drawn last
    std::optional<LinesData> lineData;
    float lineWidth = 0;
    std::optional<LineHolder> normalParent;

    // LineRule: the first lineCount rows of the text's "lines" become the running stage's payline table.
    // LineControl: draws every line of the line file and hands them to `control`. False (logged) when the
    // text or the stage is missing.
    bool SetLine();
    // Draws one line of the parsed file; an id outside it is logged and draws nothing.
    void SetLine(int lineid);
};

} // namespace Tarvo::Lib
