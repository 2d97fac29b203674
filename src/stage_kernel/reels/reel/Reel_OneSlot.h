#pragma once
// The reel of machines whose grid is made of separate one-cell reels, over an engine's reel (Base). A lock
// symbol landing on it holds the whole reel: until it is unlocked it takes no part in spins, changes, stop
// animations or further locks, and it tells the lock-reel anticipation and the respin feature that the
// reel is held. An extra reel never locks. The engine parameter also hands the held reel to the engine's
// respin feature (AddRespinLockReel), which holds it as a reel.

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/parts/IRespinHold.h"
#include "stage_kernel/reels/reel/IReelLockAnticipation.h"
#include "stage_kernel/reels/reel/ReelActions.h"

namespace Tarvo::StageKernel {

template <class Engine, class Base>
class Reel_OneSlot : public Base, public IRespinReel {
public:
    using Slot = typename Engine::Slot;
    using SlotAction = typename Engine::SlotAction;
    using EffectReel = typename Engine::EffectReel;
    using StoredIntArray = typename Engine::StoredIntArray;
    using Base::circularArray;
    using Base::GetSlot;
    using Base::GetSlotAction;
    using Base::lockedSlots;
    using Base::noMaskSlotActions;
    using Base::reelId;
    using Base::ResultIndex;
    using Base::resultSlots;
    using Base::sData;
    using Base::slotActions;
    using Base::slotCount;

    bool isExtra = false;
    bool isLocked = false;
    [[nodiscard]] int ReelId() const override { return reelId; }
    engine::Ref<EffectReel> effectReelLock; // kept only when the anticipation is the lock-reel kind
    [[nodiscard]] static int lockActionHash();

    void Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) override;
    void SpinStart() override;
    int ChangeActionPlay() override;
    int Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) override;
    int Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) override;
    void LockFS_beforeGen() override;
    void LockFS() override;
    engine::Routine LockingPlay() override;
    void Unlock() override;
    void PlayUnlock() override;
    engine::Routine StopActionPlay() override;
    void PlaySlotAction(int slotidx) override;
    using Base::StopSlotAction;
    void StopSlotAction() override;

private:
    [[nodiscard]] IReelLockAnticipation* LockAnticipation() const;
    int LockWith(std::vector<int>& fixedarray, const std::vector<int>& locksymbol);
};

namespace reel_detail {
using SS = Lib::EnumStageSceneState;
} // namespace reel_detail

template <class Engine, class Base>
int Reel_OneSlot<Engine, Base>::lockActionHash() {
    static const int h = engine::Animator::StringToHash("lockAction");
    return h;
}

template <class Engine, class Base>
IReelLockAnticipation* Reel_OneSlot<Engine, Base>::LockAnticipation() const {
    return dynamic_cast<IReelLockAnticipation*>(effectReelLock.get());
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::Init(const std::vector<int>& results, EffectReel* rh, IReelGroup* rg) {
    Base::Init(results, rh, rg);
    effectReelLock = dynamic_cast<IReelLockAnticipation*>(rh) ? rh : nullptr;
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::SpinStart() {
    if (!isLocked) Base::SpinStart();
}

template <class Engine, class Base>
int Reel_OneSlot<Engine, Base>::ChangeActionPlay() {
    return isLocked ? 0 : Base::ChangeActionPlay();
}

template <class Engine, class Base>
int Reel_OneSlot<Engine, Base>::Lock(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    return LockWith(fixedarray, locksymbol);
}

template <class Engine, class Base>
int Reel_OneSlot<Engine, Base>::Lock(std::vector<int>& fixedarray, const StoredIntArray& locksymbol) {
    return LockWith(fixedarray, locksymbol.values);
}

template <class Engine, class Base>
int Reel_OneSlot<Engine, Base>::LockWith(std::vector<int>& fixedarray, const std::vector<int>& locksymbol) {
    using namespace reel_detail;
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
        if (respinNext) Engine::AddRespinLockReel(*sData, *this);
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

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::LockFS_beforeGen() {
    if (!isLocked && !isExtra) Base::LockFS_beforeGen();
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::LockFS() {
    if (!isLocked && !isExtra) Base::LockFS();
}

template <class Engine, class Base>
engine::Routine Reel_OneSlot<Engine, Base>::LockingPlay() {
    using namespace reel_detail;
    if (isLocked || isExtra) co_return;
    engine::Ref<Reel_OneSlot> self = this;
    if (sData->changeSymbolCount > 0) co_await engine::WaitForSeconds(Engine::ChangeWaitTime(*sData));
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

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::Unlock() {
    for (const auto& a : slotActions)
        if (a) a->Unlock();
    if (IReelLockAnticipation* lock = LockAnticipation()) lock->Unlock(reelId);
    lockedSlots.clear();
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::PlayUnlock() {
    for (const auto& o : noMaskSlotActions)
        if (o) o->SetActive(false);
    for (const auto& cell : circularArray.slots)
        if (cell && cell->normal) cell->normal->gameObject()->SetActive(true);
    isLocked = false;
}

template <class Engine, class Base>
engine::Routine Reel_OneSlot<Engine, Base>::StopActionPlay() {
    if (isLocked) co_return;
    co_await Base::StopActionPlay();
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::PlaySlotAction(int slotidx) {
    if (!isLocked) {
        Base::PlaySlotAction(slotidx);
        return;
    }
    if (SlotAction* a = GetSlotAction(slotidx))
        if (engine::Animator* ani = a->activeAni.get()) ani->SetTrigger(lockActionHash());
}

template <class Engine, class Base>
void Reel_OneSlot<Engine, Base>::StopSlotAction() {
    if (isLocked || !lockedSlots.empty()) return;
    for (const auto& a : slotActions)
        if (a) a->ActionStop();
    for (const auto& cell : circularArray.slots)
        if (cell && cell->normal) cell->normal->gameObject()->SetActive(true);
    resultSlots.clear();
}

} // namespace Tarvo::StageKernel
