#pragma once
// The evaluator of payline stages: every payline is scored from the first reel towards the last, with
// wild substitution, by the kernel's payline scorer (its prefix tree and first-two-reel pairs), and the
// result goes into the hub. It is also the only evaluator that answers the jackpot's line trace.

#include <cstddef>
#include <vector>

#include "stage_kernel/LineScorer.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

using HitNode = StageKernel::HitNode;

class Hit_Line : public HitBase {
public:
    // Listens to the bus at once.
    explicit Hit_Line(StageSceneData& sd);

    void Init() override;
    void Trace(const Grid& slots) override;
    void Trace(const Grid& slots, int symbolid, Grid& results) override;
    // Scores the grid again and lists in `result`, for each position p of the highlighted lines, the
    // rows of payline p below the run length of the highlighted line at p.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using HitBase::Trace;
    [[nodiscard]] const std::vector<int>& checkIds() const { return checkIds_; }

    [[nodiscard]] bool Is5ofKind() const { return is5ofKind_; }
    [[nodiscard]] const std::vector<int>& hitAmountList() const { return hitAmountList_; }
    [[nodiscard]] const std::vector<int>& lastHitAmountList() const { return lastHitAmountList_; }
    [[nodiscard]] const std::vector<HitNode>& nodes() const { return scorer_.nodes(); }
    // The paylines through a node, in line order.
    [[nodiscard]] std::vector<int> LinesOf(const HitNode& n) const { return scorer_.LinesOf(n); }
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitCount_); }
    // The hub's list of the winning lines on screen.
    [[nodiscard]] const std::vector<int>& HitLineIndex() const override;
    // All wins (`isall`), or the next queued win, which becomes the one in play; nothing calls it: the
    // presentation turns the hub's queues itself.
    const Grid* GetHighlightPlaySlot(bool isall);
    // The spin-start copy is made by EvHt_SaveResult; nothing more to keep.
    void SaveHighlightData() {}
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }
    // Off: every scoring walks the tree, as lines past 64 or a single reel always do; for the tests and
    // the bench that hold the two ways side by side.
    void UsePairs(bool on) { scorer_.UsePairs(on); }
    [[nodiscard]] bool ScoresByPairs() const { return scorer_.ScoresByPairs(); }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    std::vector<int> checkIds_;
    StageKernel::LineScorer scorer_;
    std::vector<int> hitAmountList_, lastHitAmountList_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    bool wildpay_ = false;
    bool is5ofKind_ = false;
    int reels_ = 0;
    std::size_t hitCount_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
