#pragma once
// The evaluator of all-ways stages: a symbol wins when it stands anywhere on the first reel and on each
// following reel in a row; every combination of one matching cell per reel is a way. Pays are kept per
// symbol, and each win's highlight shows all its matching cells at once.

#include <cstdint>
#include <vector>

#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_All : public HitBase {
public:
    explicit Hit_All(StageSceneData& sd);

    // Also starts listening to the bus.
    void Init() override;
    void Trace(const Grid& slots) override;
    // Clears the win records and `result`, then walks the first pay group of `symbolId` from the first
    // reel once per row of that reel.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using HitBase::Trace;
    // From the right: lists in `resultlist` the rows of the last reel that hold `symbol` and, when there
    // are any, gives the symbol its pay for every reel. Nothing calls it.
    void CheckReverse(const Grid& slots, int symbol, Grid& resultlist);
    // All wins (`isAll`), or the next queued win record; nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll);

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    void Walk(int x, int r, Grid& rec, const Grid& slots);
    void Finish(int x, int n, Grid& rec);
    [[nodiscard]] bool Walked(int id) const {
        return static_cast<unsigned>(id) < walked_.size() && walked_[static_cast<std::size_t>(id)] != 0;
    }
    void MarkWalked(int id) {
        if (static_cast<unsigned>(id) < walked_.size()) walked_[static_cast<std::size_t>(id)] = 1;
    }

    std::vector<Grid> hitListPool_, oldHitListPool_; // per symbol id, per reel, rows
    std::vector<std::uint8_t> walked_;
    int reels_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
