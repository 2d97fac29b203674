#pragma once
// The engine-v1 evaluator of all-ways stages (hit type 2): the kernel's all-ways evaluator with this
// engine's rules: a symbol's run takes the cells that hold it or a wild (no pay groups), and the ways
// are the product of its rows on every reel of the run but the last.

#include <vector>

#include "stage_kernel/hit/WaysEvaluator.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class Hit_All : public StageKernel::WaysEvaluator<HitBase> {
public:
    explicit Hit_All(StageSceneData& sd);

    // None while nothing is queued; then all wins (`isAll`), or the next queued win record.
    const Grid* GetHighlightPlaySlot(bool isAll);
    // The win records queued at the last save; there are no lines.
    [[nodiscard]] int HitCount() const;
    [[nodiscard]] const std::vector<int>& HitLineIndex() const;
};

} // namespace Tarvo::StageScene::Play
