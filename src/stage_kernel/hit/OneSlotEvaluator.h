#pragma once
// The evaluator of machines laid out as a grid of reels with one visible cell each, for both engines: a
// payline lists reels, and a line wins with a run of identical symbols from its first reel (the kernel's
// one-slot scorer). A failed pay lookup is reported and the line does not win.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/store/GlobalData.h"
#include "stage_kernel/OneSlotScorer.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/hit/ClassicEvaluatorBase.h"

namespace Tarvo::StageKernel {

template <class Base>
class OneSlotEvaluator : public ClassicEvaluatorBase<Base> {
public:
    using Grid = typename Base::Grid;
    using Hub = typename Base::HubType;

    // Where the two engines part.
    struct Options {
        // The line total is set before the features check the grid, so what they pay adds to it
        // (otherwise after them, in place of what they added).
        bool totalBeforeFeatures = false;
    };

    // Also starts listening to the bus.
    void Init() override {
        Hub& sd = this->sData;
        this->ReadRules(sd.jsonRule_Pay.payNS);
        this->reels_ = std::max(sd.reelCount, 0);
        this->lines_.clear();
        for (const auto& line : sd.jsonRule_Line.lineNS) this->lines_.push_back(line.col.value_or(std::vector<int>{}));
        const std::size_t count = this->lines_.size();
        sd.payList.assign(count, 0);
        sd.payListCurrent.assign(count, 0);
        scorer_.Build(this->lines_, *this, this->PayTableOf());
        this->SizePools(count);
        this->Register();
    }
    void Trace(const Grid& slots) override {
        this->hitLineIndex_.clear();
        this->hitLineAmount_.clear();
        ScoreLines(slots);
    }
    // Scores every line again on top of the last scoring's winning lines (each is listed twice) and
    // leaves `result` empty.
    void Trace(Grid& result, const Grid& slots, int symbolid) override {
        (void)symbolid;
        for (auto& list : result) list.clear();
        ScoreLines(slots);
    }
    using Base::Trace;

protected:
    OneSlotEvaluator(Hub& sd, Options options) : ClassicEvaluatorBase<Base>(sd), options_(options) {}

    void OnTrace() override {
        Hub& sd = this->sData;
        sd.SetTotalPay(0);
        this->RefreshResultGrid();
        Trace(sd.pResultSymbol);
        if (options_.totalBeforeFeatures) sd.SetTotalPay(this->GetTotalPay());
        this->CheckFeatures();
        this->CollectCount();
        if (!options_.totalBeforeFeatures) sd.SetTotalPay(this->GetTotalPay());
    }
    void OnSaveResult() override {
        this->SaveOneSlotHighlights(this->lines_, this->hitLineIndex_, this->hitLineAmount_, this->oldHitLineIndex_,
                                    this->hitListPool_, this->reels_);
        this->CopyFeatureResults(false);
    }
    // Scores every line into the hub, the winning lines added to those listed; reports each failed lookup.
    void ScoreLines(const Grid& slots) {
        for (const auto& f : scorer_.Score(slots, {this->sData.payList, this->hitLineIndex_, this->hitLineAmount_}))
            Lib::GlobalData::SendError("jumbo checkpay error. hitcount " + std::to_string(f.hitcount) + ", lineid " +
                                       std::to_string(f.lineid) + ", symbolid " + std::to_string(f.symbolid));
    }

private:
    OneSlotScorer scorer_;
    Options options_;
};

} // namespace Tarvo::StageKernel
