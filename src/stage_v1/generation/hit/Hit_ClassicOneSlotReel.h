#pragma once
// The evaluator of machines laid out as a grid of one-cell reels: the kernel's one-slot evaluator with
// the line total set before the features check the grid, so a scatter pay adds to it.

#include <vector>

#include "stage_kernel/hit/OneSlotEvaluator.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class Hit_ClassicOneSlotReel : public StageKernel::OneSlotEvaluator<HitBase> {
public:
    explicit Hit_ClassicOneSlotReel(StageSceneData& sd);

    // Keeps the grid it scores.
    void Trace(const Grid& slots) override {
        resultSymbol_ = slots;
        OneSlotEvaluator::Trace(resultSymbol_);
    }
    // Scores every line again on the grid of the last scoring (not `slots`), on top of its winning lines,
    // and leaves `result` empty.
    void Trace(Grid& result, const Grid& slots, int symbolid) override {
        (void)slots;
        OneSlotEvaluator::Trace(result, resultSymbol_, symbolid);
    }
    using OneSlotEvaluator::Trace;

    [[nodiscard]] const std::vector<int>& HitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitLineIndex_.size()); }

private:
    Grid resultSymbol_; // the grid of the last scoring
};

} // namespace Tarvo::StageScene::Play
