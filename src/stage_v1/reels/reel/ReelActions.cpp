// This engine's own cell actions of a reel: the animated symbols placed over its rows for each result
// (with the coin value of money symbols), the row a highlight plays, the locks and the collect; the
// kernel holds the rest.

#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_kernel/reels/reel/ReelActions.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"
#include "stage_v1/reels/reel/Reel.h"

namespace Tarvo::StageScene::Play {

namespace {
using SS = EnumStageSceneState;
using T = EnumSymbolActionType;
using StageKernel::reel_detail::RowOf;
using StageKernel::reel_detail::Write;

std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

// ----- The row actions of a result -----

void Reel::PlaceForResult(SlotAction* a, int c, int s) {
    (void)c;
    (void)s;
    if (!a->moneySymbol) return;
    const std::int64_t v = 2 * static_cast<std::int64_t>(std::trunc(sData->betPerLine));
    a->SetMoney(Lib::UtilNumber::FormattedNumber(v, Lib::UtilNumber::FindCutGrade(static_cast<float>(v), -1)));
}

// ----- Highlights -----

void Reel::PlaySlotAction(int slotidx) {
    const int entry = slotidx + slotTop;
    SlotAction* a = GetSlotAction(slotidx);
    if (!a) {
        engine::Log::Info("reel " + std::to_string(reelId) + " slot " + std::to_string(entry) + " action is null");
        return;
    }
    if (engine::SpriteRenderer* img = a->ActionPlay(T::Active, true))
        if (activeImage) normalActions.push_back(StartCoroutine(activeImage(img)));
    if (highlightType == EnumHighlightType::Panel) a->PanelHighlight(true);
}

// ----- Lock -----

int Reel::LockRows(std::vector<int>& fixedarray) {
    lockedSlots.clear();
    auto* locks = dynamic_cast<StageKernel::IRespinLocks*>(sData->respin.get());
    const bool respinNext = HasFlag(sData->nextState, SS::Es_Respin);
    const int rows = static_cast<int>(slotActions.size()) - slotTop - slotBottom;
    int count = 0;
    for (int r = 0; r < rows; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || a->isLocked || !HasFlag(SymbolTypeOf(a->symbolId), EnumSymbolType::Locking)) continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        Write(fixedarray, ResultIndex(r), a->symbolId);
        if (respinNext && locks) {
            engine::GameObject* overlay = U(r) < noMaskSlotActions.size() ? noMaskSlotActions[U(r)].get() : nullptr;
            locks->AddRespinLockSlot(engine::Ref<StageKernel::IRespinSlot>(a), overlay);
        }
        ++count;
    }
    sData->lockingCount += count;
    return count;
}

int Reel::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    (void)locksymbol; // the symbol's own rule decides
    return LockRows(fixedarray);
}

int Reel::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    (void)locksymbol.values;
    return LockRows(fixedarray);
}

void Reel::LockFS_beforeGen() {
    if (U(reelId) >= sData->resultScatter.size()) return;
    // The scatter cells stay fixed, changed, for the next draw.
    for (int b : sData->resultScatter[U(reelId)]) {
        SlotAction* a = GetSlotAction(b);
        if (!a) continue;
        const int id = FirstExtraId(a->symbolId);
        for (auto* grid : {&sData->pReelFirst, &sData->pReelFirstHit, &sData->arrReelFixed})
            if (std::vector<int>* row = RowOf(*grid, reelId)) Write(*row, ResultIndex(b), id);
    }
}

engine::Routine Reel::LockingPlay() {
    engine::Ref<Reel> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(sData->changeWaitTime);
    if (!self) co_return;
    for (int r : self->lockedSlots) {
        SlotAction* a = self->GetSlotAction(r);
        if (!a) continue;
        a->gameObject()->SetActive(true);
        if (a->active) a->active->SetActive(false);
        if (a->normal) a->normal->gameObject()->SetActive(true);
        if (!self->noMaskSlotActions.empty() && U(r) < self->noMaskSlotActions.size())
            if (engine::GameObject* o = self->noMaskSlotActions[U(r)].get()) o->SetActive(true);
    }
}

// ----- Single cells -----

void Reel::EmptySlot(int slotid, int targetsymbolid) {
    if (Slot* cell = circularArray.GetSlot(circularArray.Bottom() + slotCount - slotid))
        cell->SetEmptySlot(targetsymbolid);
}

int Reel::Collect(const std::vector<int>& symbollist, ICollectTarget* target) {
    for (int r : symbollist)
        if (SlotAction* a = GetSlotAction(r); a && target) target->Collect(a->transform());
    return static_cast<int>(symbollist.size());
}

} // namespace Tarvo::StageScene::Play
