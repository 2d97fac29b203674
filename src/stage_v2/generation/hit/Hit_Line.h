#pragma once
// The evaluator of payline stages: the kernel's payline evaluator with this engine's rules (a full-length
// line counts only when it pays; the jackpot's marking covers the whole run), and its own per-symbol
// trace of the highlighted lines.

#include <vector>

#include "stage_kernel/hit/LineEvaluator.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

using HitNode = StageKernel::HitNode;

class Hit_Line : public StageKernel::LineEvaluator<HitBase> {
public:
    // Listens to the bus at once.
    explicit Hit_Line(StageSceneData& sd);

    // Scores the grid again and lists in `result`, for each position p of the highlighted lines, the
    // rows of payline p below the run length of the highlighted line at p.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using LineEvaluator::Trace;
    [[nodiscard]] const std::vector<int>& checkIds() const { return checkIds_; }
    // The hub's list of the winning lines on screen.
    [[nodiscard]] const std::vector<int>& HitLineIndex() const override;

private:
    std::vector<int> checkIds_;
};

} // namespace Tarvo::StageScene_v2::Play
