#pragma once
// The engine-v1 evaluator of all-ways stages (hit type 2): a symbol wins when it or a wild shows on each
// of a run of reels from the first; its pay is the run's pay entry times the ways, counted as the
// product of its rows on every reel of the run but the last (the kernel's all-ways scorer, matching by
// symbol id and wilds only). The spin's coins are the wins times the bet per line, like any line win.

#include <vector>

#include "stage_kernel/WaysScorer.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class Hit_All : public HitBase {
public:
    explicit Hit_All(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Clears the win records and `result`, then walks `symbolId` alone from the first reel once per row
    // of that reel.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using HitBase::Trace;
    // From the right: lists in `resultlist` the rows of the last reel that hold `symbol` and, when there
    // are any, gives the symbol its pay for every reel.
    void CheckReverse(const Grid& slots, int symbol, Grid& resultlist);
    // All wins (`isAll`), or the next queued win record.
    const Grid* GetHighlightPlaySlot(bool isAll);
    // The win records queued at the last save; there are no lines.
    [[nodiscard]] int HitCount() const;
    [[nodiscard]] const std::vector<int>& HitLineIndex() const;

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::WaysScorer scorer_;
    std::vector<Grid> oldHitListPool_; // per win found, per reel, rows
    int reels_ = 0;
};

} // namespace Tarvo::StageScene::Play
