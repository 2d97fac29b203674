#pragma once
// A second all-ways evaluator of both engines that no hit type selects: it matches by equal id or a
// wild only, keeps its win records to itself, writes no pay list and leaves its wins' pay in TotalPay
// (the kernel's second all-ways scorer, with the engine's way count).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stage_kernel/Ways2Scorer.h"

namespace Tarvo::StageKernel {

template <class Base>
class Ways2Evaluator : public Base {
public:
    using Grid = typename Base::Grid;
    using Hub = typename Base::HubType;

    // Where the two engines part besides the scorer's options.
    struct Options {
        Ways2Scorer::Options scorer;
        // A cell that several wins share is listed once in the list of all wins (otherwise once a win).
        bool mergeHighlights = true;
    };

    // Also starts listening to the bus.
    void Init() override {
        Hub& sd = this->sData;
        this->ReadRules(sd.jsonRule_Pay.payNS);
        reels_ = std::max(sd.reelCount, 0);
        const std::size_t symbols = this->CheckIdList.size();
        scorer_.Build(reels_, *this, this->PayTableOf(), options_.scorer);
        oldHitListPool_.assign(symbols, Grid(static_cast<std::size_t>(reels_)));
        oldHitList_.reserve(symbols);
        highlightAllList_.assign(static_cast<std::size_t>(reels_), {});
        this->Register();
    }
    void Trace(const Grid& slots) override { this->sData.SetTotalPay(scorer_.Score(slots)); }
    // Walks `symbolid` from the first reel once per row of that reel; `result` is left as it is.
    void Trace(Grid& result, const Grid& slots, int symbolid) override {
        (void)result;
        this->sData.SetTotalPay(scorer_.ScoreSymbol(slots, symbolid, this->sData.TotalPay()));
    }
    using Base::Trace;

    [[nodiscard]] const std::vector<const Grid*>& HitList() const { return scorer_.hitList(); }
    [[nodiscard]] const std::vector<const Grid*>& OldHitList() const { return oldHitList_; }
    [[nodiscard]] const Grid& HighlightAllList() const { return highlightAllList_; }

protected:
    Ways2Evaluator(Hub& sd, Options options) : Base(sd), options_(options) {}

    void OnTrace() override {
        this->RefreshResultGrid();
        Trace(this->sData.pResultSymbol);
        this->CheckFeatures();
    }
    void OnSaveResult() override {
        Hub& sd = this->sData;
        oldHitList_.clear();
        sd.effectQueue.clear();
        for (auto& list : highlightAllList_) list.clear();
        const auto& hitList = scorer_.hitList();
        for (std::size_t i = 0; i < hitList.size() && i < oldHitListPool_.size(); ++i) {
            oldHitListPool_[i] = *hitList[i];
            const Grid& copy = oldHitListPool_[i];
            oldHitList_.push_back(&copy);
            sd.effectQueue.push_back(&copy);
            for (std::size_t j = 0; j < copy.size() && j < highlightAllList_.size(); ++j) {
                auto& all = highlightAllList_[j];
                for (int row : copy[j])
                    if (!options_.mergeHighlights || std::find(all.begin(), all.end(), row) == all.end())
                        all.push_back(row);
            }
        }
    }

    Ways2Scorer scorer_;
    Options options_;
    std::vector<Grid> oldHitListPool_;
    std::vector<const Grid*> oldHitList_;
    Grid highlightAllList_;
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
