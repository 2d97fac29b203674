#pragma once
// Stretches a stage scene built for one screen shape to the device's screen: the backgrounds are widened
// by the body rate, each layout object by its own rate and moved to its own horizontal place, all
// interpolated between the screen ratios the stage layout of the stage info document lists. The reel
// frame carries the reel objects with it. Both engines' stages lay out alike; each registers it in its
// own scope.

#include <optional>
#include <string>
#include <vector>

#include "core/settings/CustomLayout.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

class Layout : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> backgrounds;
    std::vector<engine::Ref<engine::Transform>> layoutObj;
    std::vector<engine::Ref<engine::Transform>> reelObj;
    Lib::GlobalData* gData = nullptr;

    // Applies the layout for the current screen.
    void ApplyLayout(const Lib::CustomLayout& layout);

    // The layout table the stage info document (`stageInfoText`) holds under sData.<key>: none when the
    // document does not read, has no such key or holds null there (`present` false); a table that does not
    // read as a layout answers none with `present` true.
    [[nodiscard]] static std::optional<Lib::CustomLayout> StageInfoLayout(const std::string& stageInfoText,
                                                                          const std::string& key, bool& present);

protected:
    void Start() override;
    // The object that carries the reels: "reelParent" or "reelframe" in any case.
    [[nodiscard]] virtual bool IsReelFrame(const engine::Transform& trans) const;
};

// Hides the developer objects of a stage scene and then goes away.
class Cheat : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> cheatObjects;

protected:
    void Start() override;
};

// Registers Layout and Cheat for scene descriptions under their names; an engine's own layout registers
// with "Layout" as its base.
void RegisterLayout(engine::ComponentRegistry& r);
void RegisterCheat(engine::ComponentRegistry& r);

} // namespace Tarvo::StageKernel
