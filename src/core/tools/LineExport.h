#pragma once
// Stage-authoring tool, a scene component: writes the running engine-v1 stage's payline table to
// "<data folder>/_ExportData/<gameId>_<lines>line.json" (the folder must exist) when a control bound to
// it in the scene invokes Export().

#include "core/tools/IPaylineStage.h"

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class LineExport : public engine::Component {
public:
    // The running stage's data hub, taken when the tool comes up and again by Init when missing.
    engine::Ref<IPaylineStage> sData;

    // Takes the stage's data hub when not yet held; whether one is held.
    bool Init();
    // Writes the table, replacing an older file; false (logged) without a stage or when the write fails.
    bool Export();
    // For the scene's controls, which call methods without a result.
    void ExportFromControl() { (void)Export(); }
    void InitFromControl() { (void)Init(); }

    [[nodiscard]] static std::string ExportPath(int gameId, int lineCount);
    // One array of reel rows per payline, as the file holds it.
    [[nodiscard]] static std::string TableJson(const std::vector<std::vector<int>>& table);

protected:
    void Awake() override { (void)Init(); }
};

// Registers LineExport for scene descriptions (part of RegisterCoreComponents).
void RegisterLineExport(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
