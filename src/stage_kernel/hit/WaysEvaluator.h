#pragma once
// The evaluator of all-ways stages of both engines: a symbol wins when it stands on the first reel and
// on each following reel in a row; every combination of one matching cell per reel is a way (the
// kernel's all-ways scorer, with the engine's matching and way count). Pays are kept per symbol, the
// spin's coins are the wins times the bet per line, and each win's highlight shows all its cells at once.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stage_kernel/Scoring.h"
#include "stage_kernel/WaysScorer.h"

namespace Tarvo::StageKernel {

template <class Base>
class WaysEvaluator : public Base {
public:
    using Grid = typename Base::Grid;
    using Hub = typename Base::HubType;

    // Also starts listening to the bus.
    void Init() override {
        Hub& sd = this->sData;
        this->ReadRules(sd.jsonRule_Pay.payNS);
        reels_ = std::max(sd.reelCount, 0);
        const std::size_t symbols = this->CheckIdList.size();
        sd.payList.assign(symbols, 0);
        sd.payListCurrent.assign(symbols, 0);
        scorer_.Build(reels_, *this, this->PayTableOf(), options_);
        oldHitListPool_.assign(symbols, Grid(static_cast<std::size_t>(reels_)));
        sd.hitList.reserve(symbols);
        sd.oldHitList.reserve(symbols);
        this->Register();
    }
    void Trace(const Grid& slots) override {
        Hub& sd = this->sData;
        scorer_.Score(slots, {sd.payList, sd.hitList});
        sd.SetTotalPay(this->GetTotalPay());
    }
    // Clears the win records and `result`, then walks `symbolId` alone from the first reel once per row
    // of that reel.
    void Trace(Grid& result, const Grid& slots, int symbolId) override {
        for (auto& list : result) list.clear();
        scorer_.ScoreSymbol(slots, symbolId, {this->sData.payList, this->sData.hitList});
    }
    using Base::Trace;
    // From the right: lists in `resultlist` the rows of the last reel that hold `symbol` and, when there
    // are any, gives the symbol its pay for every reel. Nothing calls it.
    void CheckReverse(const Grid& slots, int symbol, Grid& resultlist) {
        scorer_.CheckReverse(slots, symbol, resultlist, this->sData.payList);
    }
    // All wins (`isAll`), or the next queued win record; nothing calls it.
    const Grid* GetHighlightPlaySlot(bool isAll) {
        if (isAll) return &this->sData.allPlayData;
        return this->RotateHighlight(false);
    }

protected:
    WaysEvaluator(Hub& sd, WaysScorer::Options options) : Base(sd), options_(options) {}

    void OnTrace() override {
        this->sData.SetTotalPay(0);
        this->RefreshResultGrid();
        Trace(this->sData.pResultSymbol);
        this->CheckFeatures();
    }
    void OnSaveResult() override { this->SaveWaysHighlights(oldHitListPool_, reels_); }

private:
    WaysScorer scorer_;
    WaysScorer::Options options_;
    std::vector<Grid> oldHitListPool_; // per win found, per reel, rows
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
