#pragma once
// What every win evaluator of both stage engines shares, whichever hub it scores into: the symbol roles
// and pay groups copied from the rules, the flat pay table built from them, the two bus listeners, the
// feature checks raised after a scoring, the collect count, the spin-start copies and the turning of the
// highlight queues. `Hub` is the engine's stage data hub; both hubs keep these buffers under the same
// names, so the frame is written once against those names.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/events/EventBag.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/parts/IHit.h"

namespace Tarvo::StageKernel {

template <class Hub>
class HitFrame : public IHit, public HitSymbols {
public:
    using Grid = IHit::Grid;
    using HubType = Hub;

    HitFrame(const HitFrame&) = delete;
    HitFrame& operator=(const HitFrame&) = delete;
    ~HitFrame() override { StopListening(); }

    void Destroy() override { StopListening(); }
    // Scores the drawn result as EvHt_Trace would, when listening; false, and nothing done, otherwise.
    [[nodiscard]] bool ScoreDrawn() override {
        if (!listening_) return false;
        OnTrace();
        return true;
    }

    // The line in play and its length, kept for whoever sets them; nothing does yet.
    int CurrentLineId = 0;
    int CurrentLineAmount = 0;

protected:
    explicit HitFrame(Hub& sd) : sData(sd) {}

    // The evaluator's whole answer to EvHt_Trace and EvHt_SaveResult.
    virtual void OnTrace() = 0;
    virtual void OnSaveResult() = 0;

    // Listens to EvHt_Trace and EvHt_SaveResult.
    void Register() {
        if (listening_) return;
        listening_ = true;
        Lib::EventBag::AddListening(Lib::EnumEvent::EvHt_SaveResult, this, &HitFrame::EvHt_SaveResult);
        Lib::EventBag::AddListening(Lib::EnumEvent::EvHt_Trace, this, &HitFrame::EvHt_Trace);
    }
    void StopListening() {
        if (!listening_) return;
        listening_ = false;
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvHt_SaveResult, this, &HitFrame::EvHt_SaveResult);
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvHt_Trace, this, &HitFrame::EvHt_Trace);
    }

    // Copies the roles and groups and builds the lookups; `pay` is the pay rule that is scored.
    template <class PayRule>
    void ReadRules(const PayRule& pay) {
        const auto& sym = sData.jsonRule_Symbol;
        WildID = sym.wildId;
        BonusID = sym.bonusId;
        ScatterID = sym.scatterId;
        JackpotID = sym.jackpotId;
        CheckIdList.clear();
        for (const auto& s : sym.symbols) CheckIdList.push_back(s.extraId);

        payTable_.Build(WildID, BonusID, ScatterID, JackpotID, CheckIdList, pay.symbol);
    }

    // The result grid refreshed from the scored window of the rule in force.
    void RefreshResultGrid() {
        if (!sData.baseRule) return;
        const auto& reel = sData.baseRule->reel;
        SetResultHitArray(sData.pResultSymbol, sData.pReelFirstHit, reel.stripSlotCnt, reel.bottom);
    }
    // Clears the jumbo, bonus and scatter hits, then lets each feature of the stage check the grid in
    // turn, each finished before the next is asked.
    void RaiseFeatureChecks(bool jackpot, bool bonus, bool scatter) {
        sData.RemoveHitState(EnumStageHitState::Es_JumboHit);
        sData.RemoveHitState(EnumStageHitState::Es_BonusHit);
        sData.RemoveHitState(EnumStageHitState::Es_ScatterHit);
        if (jackpot) Lib::EventBag::Invoke(Lib::EnumEvent::EvJp_CheckFSM);
        if (bonus) Lib::EventBag::Invoke(Lib::EnumEvent::EvBn_CheckFSM);
        if (scatter) Lib::EventBag::Invoke(Lib::EnumEvent::EvSc_CheckFSM);
    }
    // Refills the rows of every collect symbol of resultCollect from the grid.
    void CountCollect(bool collect) {
        if (!collect) return;
        for (auto& [id, lists] : sData.resultCollect)
            CheckHitCount(lists, sData.pResultSymbol, sData.reelCount, id, 0, 0);
    }
    // Copies of the feature results for the spin on screen.
    void CopyFeatures(bool collect, bool jackpot, bool scatter, bool bonus) {
        if (collect)
            for (const auto& [id, lists] : sData.resultCollect) sData.resultCollectCurrent[id] = lists;
        if (jackpot) sData.resultJackpotCurrent = sData.resultJackpot;
        if (scatter) sData.resultScatterCurrent = sData.resultScatter;
        if (bonus) sData.resultBonusCurrent = sData.resultBonus;
    }

    // The spin-start copies begin empty: both highlight queues, the line amounts, the line list and the
    // play list of each of `reels` reels.
    void ClearHighlights(int reels) {
        Hub& sd = sData;
        sd.effectLineQueue.clear();
        sd.effectQueue.clear();
        sd.effectLineAmountData.clear();
        const auto count = static_cast<std::size_t>(std::max(reels, 0));
        if (sd.allPlayData.size() < count) sd.allPlayData.resize(count);
        for (auto& list : sd.allPlayData) list.clear();
        sd.allPlayLineData.clear();
    }
    // The front highlight record goes to the back of effectQueue; with `withLine` its line goes round
    // effectLineQueue too and both become the ones in play. None while nothing is queued.
    const Grid* RotateHighlight(bool withLine) {
        Hub& sd = sData;
        if (sd.effectQueue.empty()) return nullptr;
        const Grid* record = sd.effectQueue.front();
        sd.effectQueue.pop_front();
        sd.effectQueue.push_back(record);
        if (!withLine) return record;
        sd.currentPlayData = record;
        if (!sd.effectLineQueue.empty()) {
            sd.currentPlayLine = sd.effectLineQueue.front();
            sd.effectLineQueue.pop_front();
            sd.effectLineQueue.push_back(sd.currentPlayLine);
        }
        return record;
    }
    // The classic hand-out: all wins at step 0, then each queued record in turn, counted in the hub's
    // effectPlayCount, which starts again after the last record.
    const Grid* ClassicHighlightPlaySlot() {
        Hub& sd = sData;
        if (sd.effectQueue.empty()) return nullptr;
        const Grid* slot = nullptr;
        if (sd.effectPlayCount != 0) {
            slot = RotateHighlight(true);
        } else {
            sd.currentPlayData = &sd.allPlayData;
            slot = &sd.allPlayData;
        }
        if (++sd.effectPlayCount > static_cast<int>(sd.effectQueue.size())) sd.effectPlayCount = 0;
        return slot;
    }

    // The spin-start copy of a payline scoring: each paying line's cells up to the last reel its win
    // covers go into its own record of `hitListPool` and into the play list of all wins (each cell
    // once), line by line in line order; the grid and the pays are kept as the spin's. Returns the
    // number of lines queued.
    std::size_t SaveLineHighlights(const Grid& lines, const std::vector<int>& hitAmountList,
                                   std::vector<int>& lastHitAmountList, std::vector<Grid>& hitListPool, int reels) {
        Hub& sd = sData;
        ClearHighlights(reels);
        std::fill(lastHitAmountList.begin(), lastHitAmountList.end(), 0);
        std::size_t hitCount = 0;
        for (std::size_t l = 0; l < sd.payList.size(); ++l) {
            if (sd.payList[l] <= 0) continue;
            Grid& rec = hitListPool[l];
            for (auto& list : rec) list.clear();
            lastHitAmountList[l] = hitAmountList[l];
            const int n = std::min(hitAmountList[l] + 1, reels);
            for (int k = 0; k < n; ++k) {
                const int row = lines[l][static_cast<std::size_t>(k)];
                rec[static_cast<std::size_t>(k)].push_back(row);
                auto& all = sd.allPlayData[static_cast<std::size_t>(k)];
                if (std::find(all.begin(), all.end(), row) == all.end()) all.push_back(row);
            }
            sd.effectQueue.push_back(&rec);
            sd.effectLineQueue.push_back(static_cast<int>(l));
            sd.effectLineAmountData.push_back(n);
            sd.allPlayLineData.push_back(static_cast<int>(l));
            ++hitCount;
        }
        sd.pLastResultSymbol = sd.pResultSymbol;
        sd.payListCurrent = sd.payList;
        return hitCount;
    }
    // The spin-start copy of a classic scoring: each winning line, whole, as its own record and in the
    // play list of all wins (each cell once), with its amount; the hand-out starts again at all wins.
    void SaveClassicHighlights(const Grid& lines, const std::vector<int>& hitLineIndex,
                               const std::vector<int>& hitLineAmount, std::vector<int>& oldHitLineIndex,
                               std::vector<Grid>& hitListPool, int reels) {
        Hub& sd = sData;
        oldHitLineIndex = hitLineIndex;
        ClearHighlights(reels);
        for (int n : hitLineAmount) sd.effectLineAmountData.push_back(n);
        sd.effectPlayCount = 0;
        for (int l : oldHitLineIndex) {
            Grid& rec = hitListPool[static_cast<std::size_t>(l)];
            for (int k = 0; k < reels; ++k) {
                // The whole line is highlighted, not only the reels reached.
                const int row = lines[static_cast<std::size_t>(l)][static_cast<std::size_t>(k)];
                rec[static_cast<std::size_t>(k)].clear();
                rec[static_cast<std::size_t>(k)].push_back(row);
                auto& all = sd.allPlayData[static_cast<std::size_t>(k)];
                if (std::find(all.begin(), all.end(), row) == all.end()) all.push_back(row);
            }
            sd.allPlayLineData.push_back(l);
            sd.effectLineQueue.push_back(l);
            sd.effectQueue.push_back(&rec);
        }
        sd.payListCurrent = sd.payList;
    }
    // The spin-start copy of a one-slot-reel scoring: each winning line as its own record, row 0 of each
    // of its reels, and each of those reels once in the play list of all wins; the grid and the pays are
    // kept as the spin's.
    void SaveOneSlotHighlights(const Grid& lines, const std::vector<int>& hitLineIndex,
                               const std::vector<int>& hitLineAmount, std::vector<int>& oldHitLineIndex,
                               std::vector<Grid>& hitListPool, int reels) {
        Hub& sd = sData;
        oldHitLineIndex = hitLineIndex;
        ClearHighlights(reels);
        for (int n : hitLineAmount) sd.effectLineAmountData.push_back(n);
        sd.effectPlayCount = 0;
        for (int l : oldHitLineIndex) {
            Grid& rec = hitListPool[static_cast<std::size_t>(l)];
            for (auto& list : rec) list.clear();
            for (int reel : lines[static_cast<std::size_t>(l)]) {
                if (reel < 0 || reel >= reels) continue;
                rec[static_cast<std::size_t>(reel)].push_back(0);
                if (sd.allPlayData[static_cast<std::size_t>(reel)].empty())
                    sd.allPlayData[static_cast<std::size_t>(reel)].push_back(0);
            }
            sd.allPlayLineData.push_back(l);
            sd.effectLineQueue.push_back(l);
            sd.effectQueue.push_back(&rec);
        }
        sd.pLastResultSymbol = sd.pResultSymbol;
        sd.payListCurrent = sd.payList;
    }
    // The spin-start copy of an all-ways scoring: each win record copied into `oldHitListPool` and
    // queued, all their rows in the play list of all wins (repeats kept); the pays kept as the spin's.
    void SaveWaysHighlights(std::vector<Grid>& oldHitListPool, int reels) {
        Hub& sd = sData;
        sd.oldHitList.clear();
        for (std::size_t i = 0; i < sd.hitList.size(); ++i) {
            oldHitListPool[i] = *sd.hitList[i];
            sd.oldHitList.push_back(&oldHitListPool[i]);
        }
        sd.payListCurrent = sd.payList;
        sd.effectQueue.clear();
        const auto count = static_cast<std::size_t>(std::max(reels, 0));
        if (sd.allPlayData.size() < count) sd.allPlayData.resize(count);
        for (auto& list : sd.allPlayData) list.clear();
        for (const Grid* copy : sd.oldHitList) {
            sd.effectQueue.push_back(copy);
            for (std::size_t j = 0; j < copy->size() && j < sd.allPlayData.size(); ++j)
                sd.allPlayData[j].insert(sd.allPlayData[j].end(), (*copy)[j].begin(), (*copy)[j].end());
        }
    }

    // The coins of the scored lines: betPerLine x pay summed in single precision, truncated at the end.
    [[nodiscard]] int GetTotalPay() const { return LineTotal(sData.payList, sData.betPerLine); }

    [[nodiscard]] int Pay(int id, int k) const { return payTable_.Pay(id, k); }
    // The table the kernel's scorers read; built by ReadRules.
    [[nodiscard]] const PayTable& PayTableOf() const { return payTable_; }

    Hub& sData;

private:
    void EvHt_Trace() { OnTrace(); }
    void EvHt_SaveResult() { OnSaveResult(); }

    PayTable payTable_;
    bool listening_ = false;
};

} // namespace Tarvo::StageKernel
