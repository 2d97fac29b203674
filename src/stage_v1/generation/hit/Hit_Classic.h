#pragma once
// The engine-v1 evaluator of classic stages (hit type 3), whose pay table has rows for pay groups ("any
// bar") besides single symbols: each payline starts with the pay ids of its first symbol, and each
// following reel drops candidates from the front of that list until one its symbol has (those behind
// stay); the first remaining pay id with a pay of at least 1 for the reels reached pays.

#include <vector>

#include "stage_kernel/ClassicScorer.h"
#include "stage_v1/generation/hit/HitClassicBase.h"

namespace Tarvo::StageScene::Play {

class Hit_Classic : public HitClassicBase {
public:
    explicit Hit_Classic(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    using HitBase::Trace;

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::ClassicScorer scorer_;
};

} // namespace Tarvo::StageScene::Play
