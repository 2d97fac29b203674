#pragma once
// The evaluator of all-ways stages: a symbol wins when it stands anywhere on the first reel and on each
// following reel in a row; every combination of one matching cell per reel is a way (the kernel's
// all-ways scorer, through pay groups, over every reel of the run). Pays are kept per symbol, and each
// win's highlight shows all its matching cells at once.

#include <vector>

#include "stage_kernel/WaysScorer.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_All : public HitBase {
public:
    explicit Hit_All(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Clears the win records and `result`, then walks the first pay group of `symbolId` from the first
    // reel once per row of that reel.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using HitBase::Trace;
    // From the right: lists in `resultlist` the rows of the last reel that hold `symbol` and, when there
    // are any, gives the symbol its pay for every reel. Nothing calls it.
    void CheckReverse(const Grid& slots, int symbol, Grid& resultlist);
    // All wins (`isAll`), or the next queued win record; nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll);

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::WaysScorer scorer_;
    std::vector<Grid> oldHitListPool_; // per win found, per reel, rows
    int reels_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
