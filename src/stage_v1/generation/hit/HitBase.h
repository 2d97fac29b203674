#pragma once
// What every engine-v1 evaluator shares: the kernel's evaluator frame on this engine's hub, with the
// stage's own switches (isJackpot, isBonus, isScatter, isCollect) deciding which features are asked
// after a scoring and which of their results are kept for the spin on screen.

#include "stage_kernel/hit/HitFrame.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class HitBase : public StageKernel::HitFrame<StageSceneData> {
protected:
    explicit HitBase(StageSceneData& sd) : HitFrame(sd) {}

    // Clears the jumbo, bonus and scatter hits; then the jackpot, the bonus and the scatter check the
    // grid, each only when the stage has it.
    void CheckFeatures();
    // Refills the rows of every collect symbol from the grid, when the stage collects.
    void CollectCount();
    // The collect, jackpot, scatter and (`withBonus`) bonus results kept for the spin on screen.
    void CopyFeatureResults(bool withBonus);
};

} // namespace Tarvo::StageScene::Play
