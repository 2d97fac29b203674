#pragma once
// The standard reel group both engines share, on the kernel's group: it sets the reels up when the
// stage starts, starts them all on EvNgRg_SpinSt, moves them once per frame, hears the back key and taps
// on the reels, hands the anticipation its symbols, and switches the reels between normal and free
// spins. Each engine's standard group derives from it and adds its free-spin locking, how it leaves an
// idle stage, and its own events; the engine parameter reads HasBonus, HasScatter, SlotHeight,
// SetNudgingTime, FSChangeTime and ChangeSymbol.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/events/EnumEvent.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/EventTrigger.h"
#include "stage_kernel/records/RuleEnums.h"
#include "stage_kernel/reels/group/ReelGroup.h"

namespace Tarvo::StageKernel {

template <class Engine>
class ReelGroup_Std : public ReelGroup<Engine> {
public:
    using Base = ReelGroup<Engine>;
    using typename Base::EffectReel;
    using typename Base::Reel;
    using Grid = std::vector<std::vector<int>>;

    void Init() override;
    void InitView() override;

    void SetRuleMax();
    // The tap on the normal-spin area.
    virtual void ClickAreaAction();

    // Event handlers.
    void EvRg_Init() { Init(); }
    void EvRg_InitView() { InitView(); }
    virtual void EvRg_InitImportView() {
        this->isImport = true;
        InitView();
    }
    void EvNgRg_SpinSt();
    void EvRg_SetSpinCount();
    virtual void EvRg_FreeSpin();
    virtual void EvRg_NormalSpin();
    virtual void EvRg_NormalSpinAfter();

protected:
    using SS = Lib::EnumStageSceneState;
    using HS = EnumStageHitState;
    using EnumReelState = typename Base::EnumReelState;
    using EnumBonusFSType = typename Base::EnumBonusFSType;

    // The first free spin starts by itself once no popup is open, unless the player picks the free
    // spins, none are left, or a bonus game runs on a stage that does not spin beside it.
    engine::Routine StartFirstFreeSpin();

    // Where the last-reel group differs from this one.
    [[nodiscard]] virtual bool Hears(Lib::EnumEvent event) const {
        (void)event;
        return true;
    }
    [[nodiscard]] virtual Grid& RuleMaxBonusLists() { return this->sData->resultBonusCurrent; }
    virtual void UnlockAfterFreeSpins();
    // Whether the reels stand still this frame while the group spins (the frame's taps are handled).
    [[nodiscard]] virtual bool ReelsHeld() const;

    // Where the engines differ.
    // The engine's own listeners, after the shared ones.
    virtual void ListenMore() {}
    // The after-spin lists and spin-end chains.
    virtual void BuildLists() { this->InitAction(); }
    // The switch to free spins between taking the free-spin rules and stopping: its locks, expansion
    // and restored cells.
    virtual void FreeSpinLocking() = 0;
    // The locking action a locking free-spin run waits for.
    virtual engine::Routine LockingFSRun() { return this->PlayLockingFS(); }
    // A reel's fixed cells let go when free spins end.
    virtual void ClearFixedRow(std::size_t reel) {
        auto& fixed = this->sData->arrReelFixed;
        if (reel < fixed.size()) std::fill(fixed[reel].begin(), fixed[reel].end(), -1);
    }
    // Leaving an idle stage.
    virtual void LeaveStage() = 0;
    // The run's own kind, last of the switch to free spins: its symbols expand, or its reels lock.
    void ApplyBonusFSType() {
        const EnumBonusFSType fsType = this->sData->jsonRule_Engine.rule.bonusFS.type;
        if (fsType == EnumBonusFSType::Expand) {
            this->Expand();
        } else if (fsType == EnumBonusFSType::Lock) {
            this->sData->reelState |= EnumReelState::Es_Locking;
            this->LockingFS();
        }
    }
    [[nodiscard]] bool LocksInFreeSpins() const {
        return this->sData->jsonRule_Engine.rule.fs.symbol.flag.locking == 1 ||
               this->sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock;
    }

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { this->isquitting = true; }
    void BackKey();

private:
    void Listen();
    engine::Routine SetFreeSpinData();

    bool listening_ = false;
    bool lastReelHeld_ = false;
};

template <class Engine>
void ReelGroup_Std<Engine>::Awake() {
    this->gData = Lib::GlobalData::Instance();
    if (this->gData) this->gData->ClearPopup();
    this->sData = Engine::Hub::Instance();
    Listen();
}

template <class Engine>
void ReelGroup_Std<Engine>::Listen() {
    using Lib::EnumEvent;
    using Handler = void (ReelGroup_Std::*)();
    struct Listener {
        EnumEvent event;
        Handler handler;
    };
    // In the order they are registered.
    static constexpr Listener kListeners[] = {
        {EnumEvent::EvRg_Init, &ReelGroup_Std::EvRg_Init},
        {EnumEvent::EvRg_InitView, &ReelGroup_Std::EvRg_InitView},
        {EnumEvent::EvNgRg_SpinSt, &ReelGroup_Std::EvNgRg_SpinSt},
        {EnumEvent::EvRg_SpinStop, &ReelGroup_Std::EvRg_SpinStop},
        {EnumEvent::EvRg_FreeSpin, &ReelGroup_Std::EvRg_FreeSpin},
        {EnumEvent::EvRg_NormalSpin, &ReelGroup_Std::EvRg_NormalSpin},
        {EnumEvent::EvRg_NormalSpinAfter, &ReelGroup_Std::EvRg_NormalSpinAfter},
        {EnumEvent::EvNgRg_AfterActionSt, &ReelGroup_Std::EvNgRg_AfterActionSt},
        {EnumEvent::EvEpRg_PlayHighlightSt, &ReelGroup_Std::EvEpRg_PlayHighlightSt},
        {EnumEvent::EvJpRg_PlayHighlightSt, &ReelGroup_Std::EvJpRg_PlayHighlightSt},
        {EnumEvent::EvBnRg_PlayHighlightSt, &ReelGroup_Std::EvBnRg_PlayHighlightSt},
        {EnumEvent::EvScRg_PlayHighlightSt, &ReelGroup_Std::EvScRg_PlayHighlightSt},
        {EnumEvent::EvRg_StopHighlight, &ReelGroup_Std::EvRg_StopHighlight},
        {EnumEvent::EvRg_SetSpinCount, &ReelGroup_Std::EvRg_SetSpinCount},
        {EnumEvent::EvRg_CollectSlot, &ReelGroup_Std::EvRg_CollectSlot},
        {EnumEvent::EvRg_HideLock, &ReelGroup_Std::EvRg_HideLock},
        {EnumEvent::EvRg_RestoreLock, &ReelGroup_Std::EvRg_RestoreLock},
        {EnumEvent::EvRg_InitImportView, &ReelGroup_Std::EvRg_InitImportView},
    };
    if (listening_) return;
    listening_ = true;
    for (const Listener& l : kListeners)
        if (Hears(l.event)) Lib::EventBag::AddListening(l.event, this, l.handler);
    ListenMore();
}

// ----- Set-up -----

template <class Engine>
void ReelGroup_Std<Engine>::Init() {
    auto* sd = this->sData;
    if (!sd) return;
    if (sd->baseRule) this->baseRule = *sd->baseRule;
    if (EffectReel* rh = this->effectReel.get()) rh->Init(this->baseRule.reel, this);
    SetRuleMax();
    this->sdFixedSlotData = &sd->arrReelFixed;
    this->sdResultCollect = &sd->resultCollectCurrent;
    this->sdResultCollectSlot = &sd->resultCollectSlots;
    if (engine::GameObject* area = this->NSClickArea.get()) {
        auto* trigger = area->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = area->AddComponent<engine::EventTrigger>();
        engine::Ref<ReelGroup_Std> self = this;
        trigger->EntryFor(engine::EventTriggerType::PointerClick).AddListener([self](const engine::PointerEventData&) {
            if (self) self->ClickAreaAction();
        });
    }
    BuildLists();
}

template <class Engine>
void ReelGroup_Std<Engine>::SetRuleMax() {
    auto* sd = this->sData;
    EffectReel* rh = this->effectReel.get();
    // The hub counts the reels when it comes up; before that the rules' reel layout says.
    const int reels = sd->reelCount > 0 ? sd->reelCount
                                        : static_cast<int>(sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    Grid& bonus = RuleMaxBonusLists();
    auto clearLists = [sd, &bonus] {
        for (auto& l : bonus) l.clear();
        for (auto& l : sd->resultScatter) l.clear();
    };
    clearLists();
    // The longest spin the anticipation can give: every reel holds a bonus and a scatter symbol.
    if (Engine::HasBonus(*sd)) {
        if (static_cast<int>(bonus.size()) < reels) bonus.resize(Base::U(reels));
        for (int r = 0; r < reels; ++r) bonus[Base::U(r)].push_back(1);
    }
    if (Engine::HasScatter(*sd)) {
        if (static_cast<int>(sd->resultScatter.size()) < reels) sd->resultScatter.resize(Base::U(reels));
        for (int r = 0; r < reels; ++r) sd->resultScatter[Base::U(r)].push_back(1);
    }
    auto size = [&](Grid& strips, const std::vector<int>& counts, const auto& option) {
        if (static_cast<int>(strips.size()) < reels) strips.resize(Base::U(reels));
        for (int r = 0; r < reels; ++r) {
            // The all-symbol result is not always the longest (a normal step can exceed the first
            // length), so the longest length any result can give bounds it too.
            int n = rh ? std::max(rh->GetSpinCount(r), rh->LongestSpinCount(r)) : 0;
            if (!rh && Base::U(r) < option.slotCnt.size()) n = option.slotCnt[Base::U(r)];
            // Never shorter than what the generator already asks for, nor than the window it ends with.
            if (Base::U(r) < counts.size()) n = std::max(n, counts[Base::U(r)]);
            strips[Base::U(r)].assign(Base::U(std::max(n, 0)), 0);
        }
    };
    if (rh) {
        rh->NormalSpin();
        rh->SetCurrent(bonus, sd->resultScatter);
    }
    size(sd->arrReelSecondNS, sd->arrReelSlotCntNS, sd->jsonRule_Engine.rule.ns.reel);
    if (rh) {
        rh->FreeSpin();
        rh->SetCurrent(bonus, sd->resultScatter);
    }
    size(sd->arrReelSecondFS, sd->arrReelSlotCntFS, sd->jsonRule_Engine.rule.fs.reel);
    if (rh) rh->NormalSpin();
    clearLists();
}

template <class Engine>
void ReelGroup_Std<Engine>::InitView() {
    auto* sd = this->sData;
    auto* gd = this->gData;
    if (!sd || !gd) return;
    auto& reels = this->reelArray;
    this->slotHeight = Engine::SlotHeight(*sd);
    sd->reelCount = static_cast<int>(reels.size());
    this->InitReels();
    const auto& rules = sd->jsonRule_Engine.rule;
    if (rules.ns.symbol.flag.nudging == 1 || rules.fs.symbol.flag.nudging == 1) {
        int m = 0;
        const auto& cnt = rules.ns.reel.stripSlotCnt;
        for (std::size_t i = 0; i < reels.size() && i < cnt.size(); ++i) m = std::max(m, cnt[i]);
        Engine::SetNudgingTime(*sd,
                               gd->CanvasToOrtho(this->slotHeight) * static_cast<float>(m - 1) * gd->reel.nudgingTi);
    }
    for (std::size_t i = 0; i < reels.size(); ++i)
        if (Reel* reel = reels[i].get(); reel && i < sd->pReelFirst.size())
            this->StartCoroutine(reel->SetSlotAction(sd->pReelFirst[i]));
}

// ----- Spin -----

template <class Engine>
void ReelGroup_Std<Engine>::UnlockAfterFreeSpins() {
    auto* sd = this->sData;
    // Free spins of a locking kind have just ended: the reels let go before they start.
    if (!LocksInFreeSpins() || HasFlag(sd->stageState, SS::Es_FS) || !HasFlag(sd->preState, SS::Es_FS)) return;
    for (const auto& reel : this->reelArray)
        if (reel) {
            reel->Unlock();
            reel->PlayUnlock();
        }
    sd->lockingCount = 0;
}

template <class Engine>
void ReelGroup_Std<Engine>::EvNgRg_SpinSt() {
    auto* sd = this->sData;
    // A second start while the reels move would rebuild their symbols under them.
    if (this->isSpin || !sd) return;
    UnlockAfterFreeSpins();
    auto& reels = this->reelArray;
    for (std::size_t i = 0; i < reels.size(); ++i) {
        Reel* reel = reels[i].get();
        if (!reel) continue;
        reel->SpinStart();
        if (i < sd->pReelFirst.size()) this->StartCoroutine(reel->SetSlotAction(sd->pReelFirst[i]));
    }
    // A held one-cell reel does not start, so it cannot close the spin when it is the last one.
    const int last = this->ReelCount() - 1;
    lastReelHeld_ = last >= 0 && reels[Base::U(last)] && !reels[Base::U(last)]->isSpin;
    this->isSpin = true;
    if (this->gData) this->gData->UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
}

template <class Engine>
void ReelGroup_Std<Engine>::ClickAreaAction() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    const SS s = this->sData->stageState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_Auto) || HasFlag(s, SS::Es_FS) ||
        !HasFlag(s, SS::Es_Spinbar) || HasFlag(this->sData->hitState, HS::Es_RespinHit) || this->isSpin)
        return;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_Spin);
}

// ----- Per frame -----

template <class Engine>
bool ReelGroup_Std<Engine>::ReelsHeld() const {
    const SS s = this->sData->stageState;
    return HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_BonusGame) ||
           HasFlag(this->gData->topState, Lib::EnumTopState::Es_Popup);
}

template <class Engine>
void ReelGroup_Std<Engine>::Update() {
    auto* sd = this->sData;
    if (!sd || !this->gData || !sd->loadCompleted) return;
    engine::Input& in = engine::Engine::Get().input();
    if (in.GetKeyDown(engine::KeyCode::Escape)) BackKey();
    if (!this->isSpin || ReelsHeld()) {
        if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
            if (HasFlag(sd->stageState, SS::Es_Bigwin)) Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_Skip);
            if (!in.IsPointerOverGameObject()) Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
        }
        return;
    }
    bool moving = false;
    for (int i = 0; i < this->ReelCount(); ++i)
        if (Reel* reel = this->reelArray[Base::U(i)].get()) {
            reel->RunSpin();
            moving = moving || reel->isSpin || reel->isRebound;
        }
    if (this->isSpin && lastReelHeld_ && !moving) this->SpinEnd();
}

template <class Engine>
void ReelGroup_Std<Engine>::BackKey() {
    if (Lib::IPopup* popup = this->gData->PeekPopup()) {
        popup->ClosePopup();
        return;
    }
    const SS s = this->sData->stageState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Spin) || HasFlag(s, SS::Es_PlotAction) ||
        HasFlag(s, SS::Es_FS) || HasFlag(this->sData->nextState, SS::Es_Respin)) {
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_StageExit);
        return;
    }
    LeaveStage();
}

// ----- Anticipation counts -----

template <class Engine>
void ReelGroup_Std<Engine>::EvRg_SetSpinCount() {
    EffectReel* rh = this->effectReel.get();
    if (!rh) return;
    auto* sd = this->sData;
    rh->SetCurrent(sd->resultBonus, Engine::ChangeSymbol(*sd) ? sd->resultScatterNoChange : sd->resultScatter);
}

// ----- Mode switches -----

template <class Engine>
void ReelGroup_Std<Engine>::EvRg_FreeSpin() {
    if (engine::GameObject* fs = this->FSClickArea.get()) {
        if (engine::GameObject* ns = this->NSClickArea.get()) ns->SetActive(false);
        fs->SetActive(true);
    }
    for (const auto& reel : this->reelArray)
        if (reel) reel->ResetOrder();
    this->afterActions = this->afterActionsFS;
    this->SetNext = this->SetNextFS;
    if (this->sData->baseRule) this->baseRule = *this->sData->baseRule;
    FreeSpinLocking();
    this->Stop();
    this->StartCoroutine(SetFreeSpinData());
    this->isImport = false;
}

template <class Engine>
engine::Routine ReelGroup_Std<Engine>::SetFreeSpinData() {
    engine::Ref<ReelGroup_Std> self = this;
    if (EffectReel* rh = this->effectReel.get()) rh->FreeSpin();
    for (const auto& reel : this->reelArray)
        if (reel) reel->ChangeFS();
    const bool restoring = this->isImport;
    if (!restoring) co_await engine::WaitForSeconds(Engine::FSChangeTime(*this->sData));
    if (!self) co_return;
    if (self->sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        co_await self->LockingFSRun();
        if (!self) co_return;
    }
    if (restoring) co_return;
    co_await self->StartFirstFreeSpin();
}

template <class Engine>
engine::Routine ReelGroup_Std<Engine>::StartFirstFreeSpin() {
    engine::Ref<ReelGroup_Std> self = this;
    auto* sd = this->sData;
    const SS s = sd->stageState;
    if (sd->jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select || sd->fsCnt <= 0 ||
        (HasFlag(s, SS::Es_BonusGame) && sd->gameId != 500 && sd->gameId != 400))
        co_return;
    co_await Lib::UtilRoutine::WaitPopup();
    if (!self) co_return;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_Spin);
}

template <class Engine>
void ReelGroup_Std<Engine>::EvRg_NormalSpin() {
    auto* sd = this->sData;
    auto& reels = this->reelArray;
    for (const auto& reel : reels)
        if (reel) reel->ResetOrder();
    // The free-spin rules the group still holds decide whether free spins locked.
    if (this->baseRule.symbol.flag.locking == 1 || sd->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sd->reelState &= ~EnumReelState::Es_Locking;
        for (std::size_t r = 0; r < reels.size(); ++r) {
            ClearFixedRow(r);
            if (r < sd->lockedReel.size()) sd->lockedReel[r] = false;
        }
        sd->lockingCount = 0;
    }
    if (sd->baseRule) this->baseRule = *sd->baseRule;
    if (EffectReel* rh = this->effectReel.get()) rh->NormalSpin();
    for (const auto& reel : reels)
        if (reel) reel->ChangeNS();
}

template <class Engine>
void ReelGroup_Std<Engine>::EvRg_NormalSpinAfter() {
    auto* sd = this->sData;
    if (this->baseRule.symbol.flag.locking == 1 || sd->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sd->reelState &= ~EnumReelState::Es_Locking;
        for (const auto& reel : this->reelArray)
            if (reel) reel->Unlock();
        sd->lockingCount = 0;
    }
    if (engine::GameObject* fs = this->FSClickArea.get()) {
        fs->SetActive(false);
        if (engine::GameObject* ns = this->NSClickArea.get()) ns->SetActive(true);
    }
    this->afterActions = this->afterActionsNS;
    this->SetNext = this->SetNextNS;
}

} // namespace Tarvo::StageKernel
