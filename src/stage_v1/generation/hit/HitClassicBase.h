#pragma once
// What the two engine-v1 classic evaluators keep alike: their paylines, the winning lines with their
// amounts, the highlight records of each line and the classic hand-out of those records.

#include <vector>

#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class HitClassicBase : public HitBase {
public:
    [[nodiscard]] const std::vector<int>& hitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] const std::vector<int>& hitLineAmount() const { return hitLineAmount_; }
    [[nodiscard]] const std::vector<int>& HitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitLineIndex_.size()); }
    // All wins first, then each winning line in turn; `isAll` is not read.
    const Grid* GetHighlightPlaySlot(bool isAll) {
        (void)isAll;
        return ClassicHighlightPlaySlot();
    }
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }

protected:
    explicit HitClassicBase(StageSceneData& sd) : HitBase(sd) {}

    std::vector<std::vector<int>> lines_; // per payline, its rows by reel (one-slot reels: its reels in order)
    std::vector<int> hitLineIndex_, hitLineAmount_, oldHitLineIndex_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    int reels_ = 0;
};

} // namespace Tarvo::StageScene::Play
