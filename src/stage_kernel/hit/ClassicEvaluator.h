#pragma once
// The evaluator of classic stages of both engines, whose pay table has rows for pay groups ("any bar")
// besides single symbols: each payline starts with the pay groups of its first symbol and narrows them
// reel by reel, the engine's options saying how (the kernel's classic scorer); the first surviving
// group with a positive pay for the reels reached pays.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stage_kernel/ClassicScorer.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/hit/ClassicEvaluatorBase.h"

namespace Tarvo::StageKernel {

template <class Base>
class ClassicEvaluator : public ClassicEvaluatorBase<Base> {
public:
    using Grid = typename Base::Grid;
    using Hub = typename Base::HubType;

    // Also starts listening to the bus.
    void Init() override {
        Hub& sd = this->sData;
        this->ReadRules(sd.jsonRule_Pay.payNS);
        this->reels_ = std::max(sd.reelCount, 0);
        this->lines_.clear();
        for (const auto& line : sd.jsonRule_Line.lineNS) {
            std::vector<int> rows(static_cast<std::size_t>(this->reels_));
            for (int r = 0; r < this->reels_; ++r) rows[static_cast<std::size_t>(r)] = line.Item(r);
            this->lines_.push_back(std::move(rows));
        }
        const std::size_t count = this->lines_.size();
        sd.payList.assign(count, 0);
        sd.payListCurrent.assign(count, 0);
        scorer_.Build(this->lines_, this->reels_, *this, this->PayTableOf(), options_);
        this->SizePools(count);
        this->Register();
    }
    void Trace(const Grid& slots) override {
        Hub& sd = this->sData;
        this->hitLineIndex_.clear();
        this->hitLineAmount_.clear();
        scorer_.Score(slots, {sd.payList, this->hitLineIndex_, this->hitLineAmount_});
        sd.SetTotalPay(this->GetTotalPay());
    }
    // Finds nothing it keeps: `result` is left cleared.
    void Trace(Grid& result, const Grid& slots, int symbolid) override {
        (void)slots, (void)symbolid;
        for (auto& list : result) list.clear();
    }
    using Base::Trace;

protected:
    ClassicEvaluator(Hub& sd, ClassicScorer::Options options) : ClassicEvaluatorBase<Base>(sd), options_(options) {}

    void OnTrace() override {
        this->sData.SetTotalPay(0);
        this->RefreshResultGrid();
        Trace(this->sData.pResultSymbol);
        this->CheckFeatures();
    }
    void OnSaveResult() override {
        this->SaveClassicHighlights(this->lines_, this->hitLineIndex_, this->hitLineAmount_, this->oldHitLineIndex_,
                                    this->hitListPool_, this->reels_);
    }

private:
    ClassicScorer scorer_;
    ClassicScorer::Options options_;
};

} // namespace Tarvo::StageKernel
