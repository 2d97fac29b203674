// This engine's own cell actions of a reel: the animated symbols placed over its rows for each result
// (with their money values), the row a highlight plays, the locks and the still cells' dimming; the kernel
// holds the rest.

#include <algorithm>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/cell/SlotMask.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using T = EnumSymbolActionType;

// A negative index becomes a huge value, so a plain size comparison rejects it as well.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Ignores an index outside the row and never grows it: in a row of 3, writes to -1 and 3 change
// nothing.
void Write(std::vector<int>& row, int index, int value) {
    if (index >= 0 && U(index) < row.size()) row[U(index)] = value;
}

// The pointer leads into the grid itself and is null for a reel the grid lacks, so callers test it
// before writing.
std::vector<int>* RowOf(StageSceneData::Grid& grid, int reel) {
    return reel >= 0 && U(reel) < grid.size() ? &grid[U(reel)] : nullptr;
}
} // namespace

// True guarantees that both the hub and its respin feature exist; LockFS_beforeGen relies on this
// when it dereferences respin.
bool Reel::HasSpin3Respin() const {
    return sData && sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
}

// ----- The row actions of a result -----

void Reel::PlaceForResult(SlotAction* a, int c, int s) {
    a->symbolId = s;
    // Clears the amount so that a value from an earlier result does not stay on a symbol that
    // carries no money.
    if (!a->moneySymbol) {
        a->SetMoney(0);
        return;
    }
    const SS state = sData->enumStageState;
    // Only the rows between the hidden ones get a value: with slotMax 5 and one hidden row at each
    // end, rows 1 to 3 pass. Leaving here keeps the action's current amount and uses up no listed
    // coin.
    if (c < slotTop || c > slotMax - 1 - slotBottom ||
        (HasSpin3Respin() && !HasFlag(state, SS::Es_FS) && !HasFlag(sData->hitState, HS::Es_ScatterHit)))
        return;
    std::int64_t value = 0;
    // Listed coins are used up front to back from a list held by the hub, so the order of
    // placement decides which cell gets which coin. With coins 2 and 5 and betMoney 100, the first
    // cell starts from 200 and the next from 500.
    if (!sData->symbolCoins.empty()) {
        value = static_cast<std::int64_t>(sData->symbolCoins.front() * sData->betMoney);
        sData->symbolCoins.erase(sData->symbolCoins.begin());
    } else {
        value = static_cast<std::int64_t>(static_cast<float>(sData->symbolCoin) * sData->betPerLine);
    }
    value = Lib::UtilNumber::FormattedNumber(value, Lib::UtilNumber::FindCutGrade(static_cast<float>(value), -1));
    a->SetMoney(value);
    // The row stores int, so its copy is limited to 0 through INT32_MAX while the action receives
    // the full amount. ImportLock reads this row back.
    if (std::vector<int>* coins = RowOf(sData->arrReelFixedCoin, reelId))
        Write(*coins, c, static_cast<int>(std::clamp<std::int64_t>(value, 0, INT32_MAX)));
}

// ----- Highlights -----

void Reel::PlaySlotAction(int slotidx) {
    SlotAction* a = GetSlotAction(slotidx);
    if (!a) return;
    // A fixed symbol of 0 or above is put on the still cell before the highlight starts; a
    // negative entry leaves the cell as it is.
    if (const std::vector<int>* fixed = RowOf(sData->arrReelFixed, reelId)) {
        const int idx = ResultIndex(slotidx);
        if (idx >= 0 && U(idx) < fixed->size() && (*fixed)[U(idx)] >= 0)
            if (Slot* cell = GetSlot(slotidx)) cell->Change((*fixed)[U(idx)]);
    }
    // A returned renderer is the still image to animate. Its routine comes from
    // EffectPlay::PublishImage, and the handle is kept in normalActions.
    if (engine::SpriteRenderer* img = a->ActionPlay(T::Active, true)) {
        if (activeImage) normalActions.push_back(StartCoroutine(activeImage(img)));
    }
    if (highlightType == EnumHighlightType::Panel) a->PanelHighlight(true);
}

// ----- Lock -----

int Reel::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    (void)locksymbol; // the symbol's own rule decides
    // The list holds only the rows locked by the latest call, and LockingPlay later shows exactly
    // those.
    lockedSlots.clear();
    int count = 0;
    const bool spin3 = HasSpin3Respin();
    IRespin* respin = sData->respin.get();
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        // Skipping rows that are already locked keeps them from being counted or handed to the
        // respin feature twice.
        if (!a || a->isLocked || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        if (!spin3) Write(fixedarray, ResultIndex(r), a->symbolId);
        engine::GameObject* noMask = U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr;
        // The unmasked object goes along only when a respin comes next; otherwise a Spin3 respin
        // receives the action alone.
        if (respin && HasFlag(sData->nextState, SS::Es_Respin)) respin->AddRespinLockSlot(a, noMask);
        else if (respin && spin3) respin->AddRespinLockSlot(a, nullptr);
        ++count;
    }
    // The hub's count adds up over reels and calls, while the return value covers this call only.
    sData->lockingCount += count;
    return count;
}

int Reel::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    (void)locksymbol.values; // the symbol's own rule decides
    lockedSlots.clear();
    int count = 0;
    const bool spin3 = HasSpin3Respin();
    IRespin* respin = sData->respin.get();
    std::vector<int>* first = RowOf(sData->pReelFirst, reelId);
    std::vector<int>* firstHit = RowOf(sData->pReelFirstHit, reelId);
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a) continue;
        const int idx = ResultIndex(r);
        // An earlier lock is not counted again, but under Spin3 its symbol is written back into
        // both grids so that the held symbol stands in the result.
        if (a->isLocked) {
            if (spin3) {
                if (first) Write(*first, idx, a->symbolId);
                if (firstHit) Write(*firstHit, idx, a->symbolId);
            }
            continue;
        }
        if (!HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        Write(fixedarray, idx, a->symbolId);
        ++count;
        if (respin && HasFlag(sData->nextState, SS::Es_Respin))
            respin->AddRespinLockSlot(a, U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr);
        if (spin3) {
            if (first) Write(*first, idx, a->symbolId);
            if (firstHit) Write(*firstHit, idx, a->symbolId);
            // Reached only for a newly locked row, so its coin is paid once. The sum is made in 64
            // bits and clamped: 2147483000 plus 1000 ends at 2147483647 instead of overflowing.
            const std::int64_t pay = static_cast<std::int64_t>(sData->TotalPay()) + a->coinAmount;
            sData->SetTotalPay(static_cast<int>(std::clamp<std::int64_t>(pay, INT32_MIN, INT32_MAX)));
        }
    }
    sData->lockingCount += count;
    return count;
}

void Reel::LockFS_beforeGen() {
    if (U(reelId) >= sData->resultScatter.size()) return;
    const bool spin3 = HasSpin3Respin();
    for (int b : sData->resultScatter[U(reelId)]) {
        SlotAction* a = GetSlotAction(b);
        // Under Spin3 the id comes from the respin feature, so a row without an action still gets
        // one. Otherwise the id depends on the action's symbol and the row is skipped.
        if (!a && !spin3) continue;
        const int id = spin3 ? sData->respin->RespinSymbolId() : FirstExtraId(a->symbolId);
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
}

engine::Routine Reel::LockingPlay() {
    // The reel may be gone once the wait ends, so self is tested before any member is used again.
    engine::Ref<Reel> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(sData->optChangeWaitTime);
    if (!self) co_return;
    for (int r : self->lockedSlots) {
        SlotAction* a = self->GetSlotAction(r);
        if (!a) continue;
        a->gameObject()->SetActive(true);
        // A money symbol keeps its active object as it is; the others have it switched off.
        if (!a->moneySymbol && a->active) a->active->SetActive(false);
        if (a->normal) a->normal->gameObject()->SetActive(true);
        if (!self->noMaskSlotActions.empty() && U(r) < self->noMaskSlotActions.size())
            if (engine::GameObject* o = self->noMaskSlotActions[U(r)].get()) o->SetActive(true);
    }
    if (!self->lockedSlots.empty() && self->gData_) self->gData_->lastWin = self->sData->fsMoney;
}

void Reel::ImportLock() {
    const std::vector<int>* coins = RowOf(sData->arrReelFixedCoin, reelId);
    if (!coins) return;
    // Uses the same row number as PlaceForResult, without ResultIndex. A coin of 0 leaves the
    // action's amount alone.
    for (std::size_t i = 0; i < coins->size() && i < slotActions.size(); ++i)
        if ((*coins)[i] > 0 && slotActions[i]) slotActions[i]->ImportSetMoney((*coins)[i]);
}

// ----- Single cells -----

void Reel::EmptySlot(int slotid, int targetsymbolid) {
    // The row's own ring cell (with one hidden row below, the cell slotCount - slotid above the lowest).
    if (Slot* cell = GetSlot(slotid)) cell->SetEmptySlot(targetsymbolid);
}

void Reel::Transparent(bool transparent) {
    // Covers the whole ring, hidden cells included, and passes over empty entries.
    for (const auto& cell : circularArray.slots)
        if (cell) cell->Transparent(transparent);
}

} // namespace Tarvo::StageScene_v2::Play
