#pragma once
// A second engine-v1 all-ways evaluator that no hit type selects: the kernel's second all-ways evaluator
// with this engine's rules: a symbol's run starts once (a wild on reel 0 once per row it holds), each
// win adds its pay times the product of its row counts over every reel of the run to TotalPay, in
// pay-table units, and the list of all wins keeps a shared cell once a win.

#include <vector>

#include "stage_kernel/hit/Ways2Evaluator.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class HitAll2 : public StageKernel::Ways2Evaluator<HitBase> {
public:
    explicit HitAll2(StageSceneData& sd);

    void Init() override;
    [[nodiscard]] const Grid& HighlightList() const { return highlightList_; }
    // The win records queued at the last save; there are no lines.
    [[nodiscard]] int HitCount() const;
    // None while nothing is queued; then all wins (`isAll`), or the next queued win record.
    const Grid* GetHighlightPlaySlot(bool isAll);

protected:
    void OnTrace() override;

private:
    Grid highlightList_; // made and never filled
};

} // namespace Tarvo::StageScene::Play
