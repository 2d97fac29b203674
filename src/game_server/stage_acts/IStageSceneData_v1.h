#pragma once
// What the engine-v1 stage act handler reads and writes of its stage's data hub (stages 400 and 500)
// beyond the seam both engines share. The hub lives in a floor above the in-app server and implements
// this as a scene component, so the handler holds it by handle: an act sent after the stage scene has
// closed finds no hub and fails.

#include <vector>

#include "core/records/stage/StageAdd.h"
#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib {

class IStageSceneData_v1 : public IStageSceneData {
public:
    // The stage-800 plot's second pick; false when the stage holds no such plot.
    [[nodiscard]] virtual bool SetPlot800KSelPick(int pickNo) = 0;
    // The multi-bonus controller's steps to play and its retrigger maximum.
    virtual void SetMultiBonus(const std::vector<DonStepResult>& results, int retriggerWinMax) = 0;
};

} // namespace Tarvo::Lib
