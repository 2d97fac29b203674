#pragma once
// Stage-authoring tool, a scene component: draws an engine-v1 stage's paylines as line renderers from a
// line file, or loads a payline table into the running stage. It acts only when a control bound to it in
// the scene invokes SetLine().
//
// Drawn lines are objects "Line<id>" under one holder "normal", made under `root` (the tool's own object
// when unset) on first use; the scene's line display receives them through `control`.

#include "core/tools/ILineControl.h"
#include "core/tools/LinesData.h"

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

enum class LineImportType { LineControl = 0, LineRule = 1 };

class LineImport : public engine::Component {
public:
    // Settings (set on the scene object).
    LineImportType type = LineImportType::LineControl;
    std::string lineDataJson;
    int lineCount = 0;
    engine::Ref<ILineControl> control; // the engine-v1 payline display
    engine::Material lineMaterial;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    engine::Ref<engine::Transform> root;

    // Working state.
    std::vector<engine::Ref<engine::LineRenderer>> lines; // the set drawn last
    std::optional<LinesData> lineData;
    float lineWidth = 0;
    engine::Ref<engine::GameObject> normalParent;

    // LineRule: the first lineCount rows of the text's "lines" become the running stage's payline table.
    // LineControl: draws every line of the line file and hands them to `control`. False (logged) when the
    // text or the stage is missing.
    bool SetLine();
    // Draws one line of the parsed file; an id outside it is logged and draws nothing.
    void SetLine(int lineid);

    // For the scene's controls, which call methods without a result.
    void SetLineFromControl() { (void)SetLine(); }

private:
    [[nodiscard]] engine::GameObject* Holder();
};

// Registers LineImport for scene descriptions (part of RegisterCoreComponents).
void RegisterLineImport(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
