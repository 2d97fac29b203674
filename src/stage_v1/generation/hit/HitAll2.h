#pragma once
// A second engine-v1 all-ways evaluator that no hit type selects: it matches by equal id or a wild only,
// starts each symbol's run once (a wild on reel 0 once per row it holds), keeps its win records to
// itself and adds each win's pay times the product of its row counts over every reel of the run to
// TotalPay, in pay-table units (the kernel's second all-ways scorer).

#include <vector>

#include "stage_kernel/Ways2Scorer.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class HitAll2 : public HitBase {
public:
    explicit HitAll2(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Walks `symbolid` from the first reel once per row of that reel; `result` is left as it is.
    void Trace(Grid& result, const Grid& slots, int symbolid) override;
    using HitBase::Trace;

    [[nodiscard]] const std::vector<const Grid*>& HitList() const { return scorer_.hitList(); }
    [[nodiscard]] const std::vector<const Grid*>& OldHitList() const { return oldHitList_; }
    [[nodiscard]] const Grid& HighlightAllList() const { return highlightAllList_; }
    [[nodiscard]] const Grid& HighlightList() const { return highlightList_; }
    // The win records queued at the last save; there are no lines.
    [[nodiscard]] int HitCount() const;
    // All wins (`isAll`), or the next queued win record.
    const Grid* GetHighlightPlaySlot(bool isAll);

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::Ways2Scorer scorer_;
    std::vector<Grid> oldHitListPool_;
    std::vector<const Grid*> oldHitList_;
    Grid highlightAllList_, highlightList_; // highlightList_ is made and never filled
    int reels_ = 0;
};

} // namespace Tarvo::StageScene::Play
