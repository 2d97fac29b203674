#pragma once
// What every evaluator shares: the hub it scores into, the symbol roles and pay groups copied from the
// rules at Init, the kernel's flat pay table built from them, the bus listeners and the steps of the
// scoring pass that follow an evaluator's own trace (feature checks, collect count). The scoring itself
// is the kernel's; each evaluator writes its result into the hub.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"
#include "stage_v2/data/IHit.h"
#include "stage_v2/data/JsonRule_Pay.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class HitBase : public Lib::IHit, public StageKernel::HitSymbols {
public:
    HitBase(const HitBase&) = delete;
    HitBase& operator=(const HitBase&) = delete;
    ~HitBase() override;

    void Destroy() override;
    [[nodiscard]] bool ScoreDrawn() override;

    // The line in play and its length, kept for whoever sets them; nothing does yet.
    int CurrentLineId = 0;
    int CurrentLineAmount = 0;

    // The winning paylines; an evaluator without paylines has none.
    [[nodiscard]] virtual const std::vector<int>& HitLineIndex() const;

protected:
    explicit HitBase(StageSceneData& sd);

    // Copies the roles and groups and builds the lookups; `payRows` is the pay table that is scored.
    void ReadRules(const PayRule& pay);
    // Listens to EvHt_Trace and EvHt_SaveResult.
    void Register();

    // The evaluator's whole answer to EvHt_Trace and EvHt_SaveResult.
    virtual void OnTrace() = 0;
    virtual void OnSaveResult() = 0;

    // Clears the jumbo, bonus and scatter hits and lets the features check the grid, in that order.
    void CheckFeatures();
    // Refills the rows of every collect symbol of resultCollect from the grid.
    void CollectCount();
    // Copies of the feature results for the spin on screen.
    void CopyFeatureResults(bool withBonus);
    // The spin-start copies begin empty: both highlight queues, the line amounts, the line list and the
    // play list of each of `reels` reels.
    void ClearHighlights(int reels);
    // The front highlight record goes to the back of effectQueue; with `withLine` its line goes round
    // effectLineQueue too and both become the ones in play. None while nothing is queued.
    const Grid* RotateHighlight(bool withLine);
    // The classic hand-out: all wins at step 0, then each queued record in turn, counted in the hub's
    // effectPlayCount, which starts again after the last record.
    const Grid* ClassicHighlightPlaySlot();

    [[nodiscard]] int Pay(int id, int k) const { return payTable_.Pay(id, k); }
    // The table the kernel's scorers read; built by ReadRules.
    [[nodiscard]] const StageKernel::PayTable& PayTableOf() const { return payTable_; }

    StageSceneData& sData;

private:
    void EvHt_Trace() { OnTrace(); }
    void EvHt_SaveResult() { OnSaveResult(); }

    StageKernel::PayTable payTable_;
    bool listening_ = false;
};

} // namespace Tarvo::StageScene_v2::Play
