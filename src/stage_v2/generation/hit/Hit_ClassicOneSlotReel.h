#pragma once
// The evaluator of machines laid out as a grid of reels with one visible cell each: a payline lists
// reels, and a line wins with a run of identical symbols from its first reel. A failed pay lookup is
// reported and the line does not win.

#include <vector>

#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_ClassicOneSlotReel : public HitBase {
public:
    explicit Hit_ClassicOneSlotReel(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Scores every line again on top of the last scoring's winning lines (each is listed twice) and
    // leaves `result` empty.
    void Trace(Grid& result, const Grid& slots, int symbolid) override;
    using HitBase::Trace;

    [[nodiscard]] const std::vector<int>& hitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] const std::vector<int>& hitLineAmount() const { return hitLineAmount_; }
    [[nodiscard]] const std::vector<int>& HitLineIndex() const override { return hitLineIndex_; }
    // As the classic evaluator's; nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll);
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    void ScoreLines(const Grid& slots);

    std::vector<std::vector<int>> lines_; // per payline, its reels in order
    std::vector<int> hitLineIndex_, hitLineAmount_, oldHitLineIndex_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    int reels_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
