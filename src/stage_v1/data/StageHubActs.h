#pragma once
// The engine-v1 stage act handler's view of the data hub: a component beside the hub that answers what
// the in-app server reads and writes of the stage. The handler holds it by handle, so an act that arrives
// after the stage scene has closed finds nothing instead of a dead hub. It is also what crediting a store
// purchase changes in the running stage.

#include <cstdint>
#include <functional>
#include <vector>

#include "game_server/stage_acts/IStageSceneData_v1.h"
#include "stage_kernel/hub/HubActs.h"
#include "stage_v1/data/StageAnalytics.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {

class StageSceneData;

class StageHubActs : public StageKernel::HubActs<StageSceneData, Lib::IStageSceneData_v1, StageAnalytics> {
public:
    // The seam both engines' hubs share, past what the kernel's view answers.
    void SetUseBase(const std::vector<int>& useBase) override;
    void MarkBigBonus(bool bigbonusWin) override;
    // No plot of an engine-v1 stage answers a pick.
    [[nodiscard]] bool SetPlot800ASelPick(int pickNo) override;

    // This engine's own.
    [[nodiscard]] bool SetPlot800KSelPick(int pickNo) override;
    void SetMultiBonus(const std::vector<Lib::DonStepResult>& results, int retriggerWinMax) override;

    // What the stage's parts built elsewhere do for the calls above; each is used only when set.
    struct Seams {
        std::function<void(const std::vector<Lib::DonStepResult>&, int)> setMultiBonus;
    } seams;
};

// Registers the act view ("v1:StageHubActs"), which sits beside the hub in the scene.
void RegisterStageHubActs(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene
