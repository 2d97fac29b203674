#pragma once
// The evaluator of payline stages of both engines: every payline is scored from the first reel towards
// the last by the kernel's payline scorer, with the engine's options, and the result goes into the hub;
// it also answers the jackpot's line trace. `Base` is the engine's evaluator base (a HitFrame on its hub
// with the engine's feature switches: CheckFeatures, CollectCount, CopyFeatureResults).

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/LineScorer.h"
#include "stage_kernel/Scoring.h"

namespace Tarvo::StageKernel {

template <class Base>
class LineEvaluator : public Base {
public:
    using Grid = typename Base::Grid;
    using Hub = typename Base::HubType;

    void Init() override {
        Hub& sd = this->sData;
        this->ReadRules(sd.jsonRule_Pay.payNS);
        reels_ = sd.reelCount;
        std::vector<std::vector<int>> lines;
        const auto& visible = sd.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
        for (std::size_t l = 0; l < sd.jsonRule_Line.lineNS.size(); ++l) {
            std::vector<int> rows(U(std::max(reels_, 0)));
            for (int r = 0; r < reels_; ++r) {
                const int row = sd.jsonRule_Line.lineNS[l].Item(r);
                const int height = U(r) < visible.size() ? visible[U(r)] : 0;
                if (row < 0 || row >= height) {
                    // Such a line would read outside the grid; it is kept out of the tree and never pays.
                    engine::Log::Error("payline " + std::to_string(l) + " row " + std::to_string(row) +
                                       " outside reel " + std::to_string(r));
                    rows.clear();
                    break;
                }
                rows[U(r)] = row;
            }
            lines.push_back(std::move(rows));
        }
        const std::size_t count = lines.size();
        sd.payList.assign(count, 0);
        sd.payListCurrent.assign(count, 0);
        hitAmountList_.assign(count, 0);
        lastHitAmountList_.assign(count, 0);
        scorer_.Build(std::move(lines), reels_, *this, this->PayTableOf(), options_);
        hitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
        oldHitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
    }
    void Trace(const Grid& slots) override {
        Hub& sd = this->sData;
        if (scorer_.Score(slots, wildpay_, {sd.payList, hitAmountList_})) is5ofKind_ = true;
        sd.SetTotalPay(scorer_.Total(sd.payList, sd.betPerLine)); // GetTotalPay, from the lines that paid
    }
    void Trace(const Grid& slots, int symbolid, Grid& results) override { scorer_.Mark(slots, symbolid, results); }
    using Base::Trace;

    [[nodiscard]] bool Is5ofKind() const { return is5ofKind_; }
    [[nodiscard]] const std::vector<int>& hitAmountList() const { return hitAmountList_; }
    [[nodiscard]] const std::vector<int>& lastHitAmountList() const { return lastHitAmountList_; }
    [[nodiscard]] const std::vector<HitNode>& nodes() const { return scorer_.nodes(); }
    // The paylines through a node, in line order.
    [[nodiscard]] std::vector<int> LinesOf(const HitNode& n) const { return scorer_.LinesOf(n); }
    // The lines queued at the last save.
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitCount_); }
    // All wins (`isall`), or the next queued win, which becomes the one in play.
    const Grid* GetHighlightPlaySlot(bool isall) {
        if (isall) return &this->sData.allPlayData;
        return this->RotateHighlight(true);
    }
    // The spin-start copy is made by EvHt_SaveResult; nothing more to keep.
    void SaveHighlightData() {}
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }
    // Off: every scoring walks the tree, as lines past 64 or a single reel always do.
    void UsePairs(bool on) { scorer_.UsePairs(on); }
    [[nodiscard]] bool ScoresByPairs() const { return scorer_.ScoresByPairs(); }

protected:
    // Listens to the bus at once.
    LineEvaluator(Hub& sd, LineScorer::Options options) : Base(sd), options_(options) { this->Register(); }

    void OnTrace() override {
        Hub& sd = this->sData;
        is5ofKind_ = false;
        sd.hitFlag &= ~EnumStageHitState::Es_5ofKind;
        wildpay_ = sd.baseRule && sd.baseRule->symbol.flag.wildPay > 0;
        this->RefreshResultGrid();
        Trace(sd.pResultSymbol);
        if (is5ofKind_) sd.SetHitState(EnumStageHitState::Es_5ofKind);
        this->CheckFeatures();
        this->CollectCount();
    }
    void OnSaveResult() override {
        hitCount_ = this->SaveLineHighlights(scorer_.lines(), hitAmountList_, lastHitAmountList_, hitListPool_, reels_);
        this->CopyFeatureResults(true);
    }

    static std::size_t U(int i) { return static_cast<std::size_t>(i); }

    LineScorer scorer_;
    std::vector<int> hitAmountList_, lastHitAmountList_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    LineScorer::Options options_;
    bool wildpay_ = false;
    bool is5ofKind_ = false;
    int reels_ = 0;
    std::size_t hitCount_ = 0;
};

} // namespace Tarvo::StageKernel
