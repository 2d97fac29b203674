#pragma once
// What the classic evaluators of both engines keep alike: their paylines, the winning lines with their
// amounts, the highlight records of each line and the classic hand-out of those records. `Base` is the
// engine's evaluator base (a HitFrame on its hub).

#include <cstddef>
#include <vector>

namespace Tarvo::StageKernel {

template <class Base>
class ClassicEvaluatorBase : public Base {
public:
    using Grid = typename Base::Grid;

    [[nodiscard]] const std::vector<int>& hitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] const std::vector<int>& hitLineAmount() const { return hitLineAmount_; }
    // All wins first, then each winning line in turn; `isAll` is not read. Nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll) {
        (void)isAll;
        return this->ClassicHighlightPlaySlot();
    }
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }

protected:
    using Base::Base;

    // One highlight record per line and room for every line in the win lists.
    void SizePools(std::size_t count) {
        hitListPool_.assign(count, Grid(static_cast<std::size_t>(reels_)));
        oldHitListPool_.assign(count, Grid(static_cast<std::size_t>(reels_)));
        hitLineIndex_.reserve(count);
        hitLineAmount_.reserve(count);
        oldHitLineIndex_.reserve(count);
    }

    std::vector<std::vector<int>> lines_; // per payline, its rows by reel (one-slot reels: its reels in order)
    std::vector<int> hitLineIndex_, hitLineAmount_, oldHitLineIndex_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
