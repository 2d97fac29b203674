#pragma once
// The evaluator of classic stages, whose pay table has rows for pay groups ("any bar") besides single
// symbols: each payline starts with the groups of its first symbol and narrows them reel by reel to
// the groups every symbol so far belongs to; the first surviving group with a positive pay for the
// reels reached pays. Wilds are only group lists here.

#include <vector>

#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_Classic : public HitBase {
public:
    explicit Hit_Classic(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Finds nothing it keeps: `result` is left cleared.
    void Trace(Grid& result, const Grid& slots, int symbolid) override;
    using HitBase::Trace;

    [[nodiscard]] const std::vector<int>& hitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] const std::vector<int>& hitLineAmount() const { return hitLineAmount_; }
    [[nodiscard]] const std::vector<int>& HitLineIndex() const override { return hitLineIndex_; }
    // All wins first, then each winning line in turn; `isAll` is not read. Nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll);
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    std::vector<std::vector<int>> lines_;
    Grid checkLines_;
    std::vector<int> checkId_, checkIdOld_;
    std::vector<int> hitLineIndex_, hitLineAmount_, oldHitLineIndex_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    int reels_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
