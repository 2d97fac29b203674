#pragma once
// The engine-v1 evaluator of machines laid out as a grid of reels with one visible cell each (hit type
// 4): a payline lists reels, and a line wins with a run of equal symbols from its first reel (the
// kernel's one-slot scorer). A failed pay lookup is reported and the line does not win.

#include <vector>

#include "stage_kernel/OneSlotScorer.h"
#include "stage_v1/generation/hit/HitClassicBase.h"

namespace Tarvo::StageScene::Play {

class Hit_ClassicOneSlotReel : public HitClassicBase {
public:
    explicit Hit_ClassicOneSlotReel(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Scores every line again on the grid of the last scoring, on top of its winning lines, and leaves
    // `result` empty.
    void Trace(Grid& result, const Grid& slots, int symbolid) override;
    using HitBase::Trace;

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    // Scores every line into the hub, the winning lines added to those listed; reports each failed lookup.
    void ScoreLines(const Grid& slots);
    StageKernel::OneSlotScorer scorer_;
    Grid resultSymbol_; // the grid of the last scoring
};

} // namespace Tarvo::StageScene::Play
