#pragma once
// What every evaluator shares: the kernel's evaluator frame on this engine's hub (the symbol roles and
// pay groups, the flat pay table, the bus listeners, the feature checks, the collect count and the
// highlight queues), with the stage's options deciding which features are asked. The scoring itself is
// the kernel's; each evaluator writes its result into the hub.

#include <vector>

#include "stage_kernel/hit/HitFrame.h"
#include "stage_v2/data/JsonRule_Pay.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class HitBase : public StageKernel::HitFrame<StageSceneData> {
public:
    // The winning paylines; an evaluator without paylines has none.
    [[nodiscard]] virtual const std::vector<int>& HitLineIndex() const;

protected:
    explicit HitBase(StageSceneData& sd) : HitFrame(sd) {}

    // Clears the jumbo, bonus and scatter hits and lets the features check the grid, in that order.
    void CheckFeatures();
    // Refills the rows of every collect symbol of resultCollect from the grid.
    void CollectCount();
    // Copies of the feature results for the spin on screen.
    void CopyFeatureResults(bool withBonus);
};

} // namespace Tarvo::StageScene_v2::Play
