#pragma once
// Respins, whichever engine plays them: reels that spin again with some cells held. A spin that shows the
// respin symbol holds cells and makes the next spin a respin, for as long as the symbol keeps coming. The
// check runs after the reels stop (EvRs_CheckFSM from the reel group), the presentation when the engine's
// queue reaches its respin action, and the release at the next spin start (EvNgRs_PlayRespinEn).
//
// `Names` are the engine's names: its hub (`Hub`), its respin part interface (`IRespin`) with the reel
// cells and one-cell reels it holds (`IRespinSlot`, `IRespinReel`), and the enums it reads. An engine with
// other kinds of respin adds them as its own checks and steps. Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/base/FlagWord.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/EnumStageHitState.h"

namespace Tarvo::StageKernel {

template <class Names>
class Respin : public engine::Component, public Names::IRespin {
public:
    using Hub = typename Names::Hub;
    using IRespinSlot = typename Names::IRespinSlot;
    using IRespinReel = typename Names::IRespinReel;
    using EnumRespinType = typename Names::EnumRespinType;
    using EnumReelState = typename Names::EnumReelState;
    using Act = std::function<void()>;
    using CheckAct = std::function<bool()>;

    // --- Scene values ---
    EnumRespinType type = EnumRespinType::Lock;
    int respinSymbolId = -1;
    float symbolActionTime = 3; // seconds the respin symbols animate before the banner
    // The cells the check looks at; the third child of each carries its animated holder. Empty: the
    // symbol anywhere in the result counts.
    std::vector<engine::Ref<engine::GameObject>> checkSlot;
    engine::Ref<engine::Animator> respinAnimation;

    // --- Held cells ---
    std::vector<engine::Ref<IRespinSlot>> lockSlots;
    std::vector<engine::Ref<engine::GameObject>> lockObjects;
    std::vector<engine::Ref<IRespinReel>> lockedReel;
    std::vector<engine::Ref<IRespinSlot>> respinSlot; // found by the last check

    // --- Operation slots, filled by Init from the kind ---
    Act Check;
    CheckAct CheckRespin;
    EnumReelState oldState = EnumReelState::Es_None;
    bool isquitting = false;

    void EvRs_CheckFSM();
    void EvNgRs_PlayRespinSt();
    void EvNgRs_PlayRespinEn();
    // Clears, in a per-reel array, the entry of every held one-cell reel.
    void CheckLockPosition(std::vector<bool>& result) const;

    [[nodiscard]] EnumRespinType RespinType() const override { return type; }
    [[nodiscard]] int RespinSymbolId() const override { return respinSymbolId; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) override;
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) override;
    void AddRespinLockSlot(engine::Ref<IRespinReel> reel) override;

protected:
    using H = EnumStageHitState;
    using SS = Lib::EnumStageSceneState;
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;

    // Binds the hub, becomes its respin part and hears the check, the presentation and the release.
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

    // The engine's own steps: as the respin symbols start to animate and as they stop, and whether the held
    // cells are let go at this spin start (the lock kind lets them go, its reel state back as it was).
    virtual void SymbolsAnimate() {}
    virtual void BeforeSymbolsStop() {}
    virtual void AfterSymbolsStop() {}
    [[nodiscard]] virtual bool ReleaseNow() {
        sData->reelState = oldState;
        return true;
    }

    [[nodiscard]] bool CheckRespinNormal();
    void CheckRespinLock();
    engine::Routine StartRespin();
    [[nodiscard]] static IRespinSlot* SlotOf(const engine::Ref<engine::GameObject>& cell);
    [[nodiscard]] std::vector<engine::Ref<IRespinSlot>> ShowingSymbol() const;

    Hub* sData = nullptr;
};

template <class Names>
void Respin<Names>::Awake() {
    sData = Hub::Instance();
    if (sData) sData->respin = engine::Ref<typename Names::IRespin>(this);
    EventBag::AddListening(EnumEvent::EvRs_CheckFSM, this, &Respin::EvRs_CheckFSM);
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinSt, this, &Respin::EvNgRs_PlayRespinSt);
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinEn, this, &Respin::EvNgRs_PlayRespinEn);
}

template <class Names>
void Respin<Names>::AddRespinLockSlot(engine::Ref<IRespinSlot> slot) {
    lockSlots.push_back(slot);
}

template <class Names>
void Respin<Names>::AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) {
    lockSlots.push_back(slot);
    lockObjects.push_back(lockObject);
}

template <class Names>
void Respin<Names>::AddRespinLockSlot(engine::Ref<IRespinReel> reel) {
    lockedReel.push_back(reel);
}

template <class Names>
void Respin<Names>::CheckLockPosition(std::vector<bool>& result) const {
    for (const auto& r : lockedReel)
        if (const IRespinReel* reel = r.get();
            reel && reel->ReelId() >= 0 && static_cast<std::size_t>(reel->ReelId()) < result.size())
            result[static_cast<std::size_t>(reel->ReelId())] = false;
}

template <class Names>
typename Names::IRespinSlot* Respin<Names>::SlotOf(const engine::Ref<engine::GameObject>& cell) {
    const engine::GameObject* go = cell.get();
    if (!go || go->childCount() < 3) return nullptr;
    const engine::GameObject* holder = go->GetChild(2);
    return holder ? holder->GetComponent<IRespinSlot>() : nullptr;
}

// ----- Checks -----

template <class Names>
void Respin<Names>::EvRs_CheckFSM() {
    if (!sData) return;
    for (const auto& r : lockedReel)
        if (const IRespinReel* reel = r.get())
            if (const int id = reel->ReelId(); id >= 0 && static_cast<std::size_t>(id) < sData->lockedReel.size())
                sData->lockedReel[static_cast<std::size_t>(id)] = false;
    if (Check) Check();
}

template <class Names>
bool Respin<Names>::CheckRespinNormal() {
    respinSlot.clear();
    bool found = false;
    if (checkSlot.empty()) {
        found = Lib::UtilArray::Contains(sData->pResultSymbol, respinSymbolId);
    } else {
        for (const auto& cell : checkSlot) {
            IRespinSlot* slot = SlotOf(cell);
            if (slot && slot->SymbolId() == respinSymbolId) respinSlot.emplace_back(slot);
        }
        found = !respinSlot.empty();
    }
    // A miss leaves hitFlag alone: a part that has not read the last hit yet still may.
    if (found) sData->SetHitState(H::Es_RespinHit);
    else sData->hitState &= ~H::Es_RespinHit;
    return found;
}

template <class Names>
void Respin<Names>::CheckRespinLock() {
    if (CheckRespin && CheckRespin()) {
        oldState = sData->reelState;
        sData->reelState |= Names::EnumReelState::Es_Locking;
        sData->nextState |= SS::Es_Respin;
    } else {
        sData->nextState &= ~SS::Es_Respin;
    }
}

// ----- Presentation -----

template <class Names>
void Respin<Names>::EvNgRs_PlayRespinSt() {
    StartCoroutine(StartRespin());
}

template <class Names>
std::vector<engine::Ref<typename Names::IRespinSlot>> Respin<Names>::ShowingSymbol() const {
    std::vector<engine::Ref<IRespinSlot>> out;
    for (const auto& s : respinSlot)
        if (const IRespinSlot* slot = s.get(); slot && slot->SymbolId() == respinSymbolId) out.push_back(s);
    return out;
}

template <class Names>
engine::Routine Respin<Names>::StartRespin() {
    if (!sData) co_return;
    for (const auto& s : ShowingSymbol())
        if (IRespinSlot* slot = s.get()) slot->ActionPlayActive();
    SymbolsAnimate();
    co_await engine::WaitForSeconds(symbolActionTime);

    BeforeSymbolsStop();
    for (const auto& s : ShowingSymbol())
        if (IRespinSlot* slot = s.get()) slot->ActionStop();
    AfterSymbolsStop();
    EventBag::Trigger(EnumEvent::EvUI_TotalWin);
    if (engine::Animator* a = respinAnimation.get()) a->gameObject()->SetActive(true);
    co_await engine::NextFrame{};

    float length = 0;
    if (const engine::Animator* a = respinAnimation.get()) length = a->GetCurrentAnimatorStateInfo(0).length;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (gd) gd->UdpCheckExtendAll(length);
    co_await engine::WaitForSeconds(length);

    if ((gd = Lib::GlobalData::Instance())) gd->UdpCheckFinish(Lib::EnumActionState::Engine_Respin);
    if (engine::Animator* a = respinAnimation.get()) a->gameObject()->SetActive(false);
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

// ----- Release and the run's end -----

template <class Names>
void Respin<Names>::EvNgRs_PlayRespinEn() {
    if (!sData) return;
    if (!ReleaseNow()) return;
    if (lockedReel.empty()) {
        for (const auto& s : lockSlots)
            if (IRespinSlot* slot = s.get()) slot->SetLocked(false);
        lockSlots.clear();
        for (const auto& o : lockObjects)
            if (engine::GameObject* go = o.get()) go->SetActive(false);
        lockObjects.clear();
        return;
    }
    int released = 0;
    for (const auto& r : lockedReel) {
        IRespinReel* reel = r.get();
        if (!reel) continue;
        if (const int id = reel->ReelId(); id >= 0 && static_cast<std::size_t>(id) < sData->arrReelFixed.size())
            Lib::UtilArray::ArrInit(sData->arrReelFixed[static_cast<std::size_t>(id)], -1);
        reel->Unlock();
        reel->PlayUnlock();
        ++released;
    }
    sData->lockingCount -= released;
    lockedReel.clear();
}

} // namespace Tarvo::StageKernel
