#pragma once
// The layout of an engine-v1 stage scene: as every stage's, with the stage-500 frame ("500") also
// carrying the reels; and the first load of the hub's bet list.

#include "engine/object/Component.h"
#include "stage_kernel/hub/Layout.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {

class Layout : public StageKernel::Layout {
protected:
    [[nodiscard]] bool IsReelFrame(const engine::Transform& trans) const override;
};

// Fills the hub's bet amounts when the stage scene comes up: the game data's bet table, or the 100
// amounts 100 to 10000 when it has none.
class StageSceneFirstLoad : public engine::Component {
public:
    // Diagnostic lines nothing calls.
    void a();
    void b();
    void c();

protected:
    void Awake() override;
};

// Registers Layout ("v1:Layout", over the kernel's "Layout") and StageSceneFirstLoad for scene descriptions.
void RegisterStageLayout(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene
