#pragma once
// The engine-v1 evaluator of payline stages (hit type 1): every payline is scored from the first reel
// towards the last by the kernel's payline scorer, wilds standing in and pay groups matching; a line
// matched on every reel is a full-length win even when it pays nothing. It also marks, for the jackpot,
// the cells of the lines on which a symbol runs, leaving the run's last cell unmarked.

#include <cstddef>
#include <vector>

#include "stage_kernel/LineScorer.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

using HitNode = StageKernel::HitNode;

class Hit_Line : public HitBase {
public:
    // Listens to the bus at once.
    explicit Hit_Line(StageSceneData& sd);

    void Init() override;
    void Trace(const Grid& slots) override;
    void Trace(const Grid& slots, int symbolid, Grid& results) override;
    using HitBase::Trace;

    [[nodiscard]] bool Is5ofKind() const { return is5ofKind_; }
    [[nodiscard]] const std::vector<int>& hitAmountList() const { return hitAmountList_; }
    [[nodiscard]] const std::vector<int>& lastHitAmountList() const { return lastHitAmountList_; }
    [[nodiscard]] const std::vector<HitNode>& nodes() const { return scorer_.nodes(); }
    [[nodiscard]] std::vector<int> LinesOf(const HitNode& n) const { return scorer_.LinesOf(n); }
    // The lines queued at the last save and the hub's list of them.
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitCount_); }
    [[nodiscard]] const std::vector<int>& HitLineIndex() const;
    // All wins (`isall`), or the next queued win, which becomes the one in play.
    const Grid* GetHighlightPlaySlot(bool isall);
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    StageKernel::LineScorer scorer_;
    std::vector<int> hitAmountList_, lastHitAmountList_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    bool wildpay_ = false;
    bool is5ofKind_ = false;
    int reels_ = 0;
    std::size_t hitCount_ = 0;
};

} // namespace Tarvo::StageScene::Play
