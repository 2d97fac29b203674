#pragma once
// A second all-ways evaluator that no hit type selects. Unlike Hit_All it matches by equal id or a wild
// only (no pay groups), keeps its win records to itself, writes no pay list, and leaves in TotalPay the
// pay of the last win it found: pay x the product of its row counts, or, for a symbol on every reel,
// pay x the sum of the row counts of all reels but the last (the kernel's second all-ways scorer).

#include <vector>

#include "stage_kernel/Ways2Scorer.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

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
    [[nodiscard]] int HitCount() const { return static_cast<int>(scorer_.hitList().size()); }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::Ways2Scorer scorer_;
    std::vector<Grid> oldHitListPool_;
    std::vector<const Grid*> oldHitList_;
    Grid highlightAllList_;
    int reels_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
