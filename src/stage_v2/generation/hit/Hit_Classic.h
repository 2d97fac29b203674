#pragma once
// The evaluator of classic stages, whose pay table has rows for pay groups ("any bar") besides single
// symbols: each payline starts with the groups of its first symbol and narrows them reel by reel to
// the groups every symbol so far belongs to (the kernel's classic scorer, each reel dropping every group
// its symbol lacks); the first surviving group with a positive pay for the reels reached pays. Wilds are
// only group lists here.

#include <vector>

#include "stage_kernel/ClassicScorer.h"
#include "stage_v2/generation/hit/HitClassicBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_Classic : public HitClassicBase {
public:
    explicit Hit_Classic(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Finds nothing it keeps: `result` is left cleared.
    void Trace(Grid& result, const Grid& slots, int symbolid) override;
    using HitBase::Trace;

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::ClassicScorer scorer_;
};

} // namespace Tarvo::StageScene_v2::Play
