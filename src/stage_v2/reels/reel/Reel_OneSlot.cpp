#include "stage_v2/reels/reel/Reel_OneSlot.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/IReelLockAnticipation.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using SS = EnumStageSceneState;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

void Write(std::vector<int>& row, int index, int value) {
    if (index >= 0 && U(index) < row.size()) row[U(index)] = value;
}
} // namespace

int Reel_OneSlot::lockActionHash() {
    static const int h = engine::Animator::StringToHash("lockAction");
    return h;
}

IReelLockAnticipation* Reel_OneSlot::LockAnticipation() const {
    return dynamic_cast<IReelLockAnticipation*>(effectReelLock.get());
}

void Reel_OneSlot::Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) {
    Reel::Init(results, rh, rg);
    effectReelLock = dynamic_cast<IReelLockAnticipation*>(rh) ? rh : nullptr;
}

void Reel_OneSlot::SpinStart() {
    if (!isLocked) Reel::SpinStart();
}

int Reel_OneSlot::ChangeActionPlay() { return isLocked ? 0 : Reel::ChangeActionPlay(); }

int Reel_OneSlot::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    return LockWith(fixedarray, locksymbol);
}

int Reel_OneSlot::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    return LockWith(fixedarray, locksymbol.values);
}

int Reel_OneSlot::LockWith(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    if (isExtra || isLocked) return 0;
    lockedSlots.clear();
    const bool respinNext = HasFlag(sData->nextState, SS::Es_Respin);
    int count = 0;
    for (int r = 0; r < slotCount; ++r) {
        SlotAction* a = GetSlotAction(r);
        if (!a || a->isLocked || std::find(locksymbol.begin(), locksymbol.end(), a->symbolId) == locksymbol.end())
            continue;
        lockedSlots.push_back(r);
        a->isLocked = true;
        Write(fixedarray, ResultIndex(r), a->symbolId);
        if (respinNext && sData->respin) sData->respin->AddRespinLockSlot(this);
        if (IReelLockAnticipation* lock = LockAnticipation()) lock->Lock(reelId);
        ++count;
    }
    if (respinNext && U(reelId) < sData->resultJackpotCurrent.size() && U(reelId) < sData->pReelFirst.size() &&
        U(reelId) < sData->pReelFirstHit.size()) {
        for (int d : sData->resultJackpotCurrent[U(reelId)]) {
            const int idx = ResultIndex(d);
            const auto& hit = sData->pReelFirstHit[U(reelId)];
            if (idx < 0 || U(idx) >= hit.size()) continue;
            Write(sData->pReelFirst[U(reelId)], idx, hit[U(idx)]);
            Write(fixedarray, idx, hit[U(idx)]);
        }
    }
    sData->lockingCount += count;
    return count;
}

void Reel_OneSlot::LockFS_beforeGen() {
    if (!isLocked && !isExtra) Reel::LockFS_beforeGen();
}

void Reel_OneSlot::LockFS() {
    if (!isLocked && !isExtra) Reel::LockFS();
}

engine::Routine Reel_OneSlot::LockingPlay() {
    if (isLocked || isExtra) co_return;
    engine::Ref<Reel_OneSlot> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(sData->optChangeWaitTime);
    if (!self) co_return;
    for (int r : self->lockedSlots) {
        SlotAction* a = self->GetSlotAction(r);
        if (!a) continue;
        if (a->stopActive) a->stopActive->SetActive(false);
        a->gameObject()->SetActive(true);
        a->ActionPlay(EnumSymbolActionType::Active, true);
        if (a->normal) a->normal->gameObject()->SetActive(false);
        if (Slot* cell = self->GetSlot(r); cell && cell->normal) cell->normal->gameObject()->SetActive(false);
        if (!self->noMaskSlotActions.empty() && U(r) < self->noMaskSlotActions.size())
            if (engine::GameObject* o = self->noMaskSlotActions[U(r)].get()) o->SetActive(true);
    }
    if (!self->lockedSlots.empty()) {
        self->isLocked = true;
        auto& held = self->sData->lockedReel;
        if (held.size() <= U(self->reelId)) held.resize(U(self->reelId) + 1, false);
        held[U(self->reelId)] = true;
    }
}

void Reel_OneSlot::Unlock() {
    for (const auto& a : slotActions)
        if (a) a->Unlock();
    if (IReelLockAnticipation* lock = LockAnticipation()) lock->Unlock(reelId);
    lockedSlots.clear();
}

void Reel_OneSlot::PlayUnlock() {
    for (const auto& o : noMaskSlotActions)
        if (o) o->SetActive(false);
    for (const auto& cell : circularArray.slots)
        if (cell && cell->normal) cell->normal->gameObject()->SetActive(true);
    isLocked = false;
}

engine::Routine Reel_OneSlot::StopActionPlay() {
    if (isLocked) co_return;
    co_await Reel::StopActionPlay();
}

void Reel_OneSlot::PlaySlotAction(int slotidx) {
    if (!isLocked) {
        Reel::PlaySlotAction(slotidx);
        return;
    }
    if (SlotAction* a = GetSlotAction(slotidx))
        if (engine::Animator* ani = a->activeAni.get()) ani->SetTrigger(lockActionHash());
}

void Reel_OneSlot::StopSlotAction() {
    if (isLocked || !lockedSlots.empty()) return;
    for (const auto& a : slotActions)
        if (a) a->ActionStop();
    for (const auto& cell : circularArray.slots)
        if (cell && cell->normal) cell->normal->gameObject()->SetActive(true);
    resultSlots.clear();
}

void RegisterReel_OneSlot(engine::ComponentRegistry& r) {
    r.Register<Reel_OneSlot>(
        "Reel_OneSlot", [](engine::ComponentBuilder<Reel_OneSlot>& b) { b.Field("isExtra", &Reel_OneSlot::isExtra); },
        "Reel");
}

} // namespace Tarvo::StageScene_v2::Play
