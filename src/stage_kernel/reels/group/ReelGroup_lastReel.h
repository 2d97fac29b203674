#pragma once
// The reel group of stages whose rightmost reel is a different reel in normal spins and in free spins,
// over an engine's standard reel group (Base): the scene holds both last reels and the group puts one or
// the other into the last place of its reel array when play switches. It runs the standard group's spin,
// events and passes, except that it has no expanding reels, no restore and no collect event; its reels
// keep moving during a bonus game, its spin end ends every routine before the spin-end chain, and a
// win-line pass always starts clean and ends every highlight.
//
// Base provides the standard group's hooks (Hears, RuleMaxBonusLists, UnlockAfterFreeSpins, ReelsHeld,
// ExpandsInFreeSpins, InitReels, StartFirstFreeSpin) and the engine parameter reads FSChangeTime.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/events/EnumEvent.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/EnumStageHitState.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

template <class Engine, class Base>
class ReelGroup_lastReel : public Base {
public:
    using Reel = typename Engine::Reel;
    using EffectReel = typename Engine::EffectReel;
    using EnumReelState = typename Engine::EnumReelState;
    using EnumBonusFSType = typename Engine::EnumBonusFSType;

    engine::Ref<Reel> NSLastReel, FSLastReel; // scene: both carry the last reel index

    void Init() override {
        if (!this->sData) return;
        SetLastReel(NSLastReel);
        Base::Init();
        this->sdResultCollect = &this->sData->resultCollect;
    }
    void InitView() override {
        if (!this->sData || !this->gData) return;
        SetLastReel(NSLastReel);
        Base::InitView();
    }
    void SpinEnd() override;
    void ClickAreaAction() override;
    void EvEpRg_PlayHighlightSt() override {
        // A pass always starts clean.
        this->Stop();
        if (!this->sData->currentPlayData) return;
        this->highlightCor = this->StartCoroutine(WinLinePass());
    }
    void EvRg_FreeSpin() override;
    void EvRg_NormalSpin() override;
    void EvRg_NormalSpinAfter() override {
        Base::EvRg_NormalSpinAfter();
        Retire(FSLastReel);
        this->Stop();
        this->afterActions = this->afterActionsNS;
        this->SetNext = this->SetNextNS;
    }

    // Plays the reels' lock animations only where locking is already in force, and always takes the
    // locking time when cells locked.
    engine::Routine PlayLocking() override;
    // After a respin hit with locked cells it always ends with the locking time.
    engine::Routine PlayRespin() override;
    // Free-spin locking: every reel fixes its scatter cells, the free-spin lock symbols lock, and the
    // lock animations start beside the caller.
    void LockingFS() override {
        for (const auto& reel : this->reelArray)
            if (reel) reel->LockFS();
        this->Locking(this->sData->jsonRule_Engine.rule.bonusFS.lockSymbol);
        // The set-up paces itself; the lock animations run beside it.
        this->StartCoroutine(this->LockingFSRun());
    }

protected:
    using SS = Lib::EnumStageSceneState;
    static constexpr float kWinLineTime = 2.9f;

    [[nodiscard]] bool Hears(Lib::EnumEvent event) const override {
        return event != Lib::EnumEvent::EvRg_InitImportView && event != Lib::EnumEvent::EvRg_CollectSlot &&
               event != Lib::EnumEvent::EvRg_ImportCoinSymbol;
    }
    [[nodiscard]] std::vector<std::vector<int>>& RuleMaxBonusLists() override { return this->sData->resultBonus; }
    void UnlockAfterFreeSpins() override {}
    [[nodiscard]] bool ReelsHeld() const override {
        // A running bonus game does not hold these reels.
        return HasFlag(this->sData->stageState, SS::Es_Pause) ||
               HasFlag(this->gData->topState, Lib::EnumTopState::Es_Popup);
    }
    [[nodiscard]] bool ExpandsInFreeSpins() const override { return false; }
    void InitReels() override;

private:
    void SetLastReel(const engine::Ref<Reel>& reel) {
        if (!reel) return;
        if (this->reelArray.empty()) this->reelArray.push_back(reel);
        else this->reelArray.back() = reel;
    }
    // The outgoing last reel's highlights and cell actions are cleared.
    static void Retire(const engine::Ref<Reel>& reel) {
        if (Reel* r = reel.get()) {
            r->StopHighlight();
            r->ClearAction();
        }
    }
    engine::Routine WinLinePass();
    engine::Routine SetFreeSpinData();
};

template <class Engine, class Base>
void ReelGroup_lastReel<Engine, Base>::InitReels() {
    auto& reels = this->reelArray;
    if (reels.empty()) return;
    static const std::vector<int> kNone;
    auto first = [this](std::size_t i) -> const std::vector<int>& {
        return i < this->sData->pReelFirst.size() ? this->sData->pReelFirst[i] : kNone;
    };
    const std::size_t last = reels.size() - 1;
    for (std::size_t i = 0; i < last; ++i)
        if (Reel* reel = reels[i].get()) reel->Init(first(i), this->effectReel.get(), this);
    // Both last reels start with the last reel's symbols.
    Reel* ns = NSLastReel ? NSLastReel.get() : reels[last].get();
    Reel* fs = FSLastReel.get();
    if (ns) ns->Init(first(last), this->effectReel.get(), this);
    if (fs && fs != ns) fs->Init(first(last), this->effectReel.get(), this);
}

template <class Engine, class Base>
void ReelGroup_lastReel<Engine, Base>::SpinEnd() {
    this->isSpin = false;
    this->sData->stageState &= ~SS::Es_Spin;
    this->sData->nextState = this->sData->stageState;
    this->Stop();
    for (const auto& step : this->SetNext)
        if (step) step();
    for (int i = 0; i < this->ReelCount(); ++i)
        if (Reel* reel = this->reelArray[static_cast<std::size_t>(i)].get()) reel->SetNextSpin();
    if (EffectReel* rh = this->effectReel.get()) rh->Reset();
    Lib::EventBag::Trigger(Lib::EnumEvent::EvRgNg_SpinEn);
}

template <class Engine, class Base>
void ReelGroup_lastReel<Engine, Base>::ClickAreaAction() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    const SS s = this->sData->stageState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_Auto) || HasFlag(s, SS::Es_FS) ||
        !HasFlag(s, SS::Es_Spinbar) || this->isSpin)
        return;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvUI_Spin);
}

template <class Engine, class Base>
engine::Routine ReelGroup_lastReel<Engine, Base>::WinLinePass() {
    engine::Ref<ReelGroup_lastReel> self = this;
    const auto* play = this->sData->currentPlayData;
    for (std::size_t i = 0; play && i < this->reelArray.size() && i < play->size(); ++i)
        if (Reel* reel = this->reelArray[i].get()) reel->PlayHighlight((*play)[i]);
    co_await engine::WaitForSeconds(kWinLineTime);
    if (!self) co_return;
    self->Stop(); // this pass ends when this step returns
    Lib::EventBag::Trigger(Lib::EnumEvent::EvRgEp_PlayHighlightEn);
}

template <class Engine, class Base>
engine::Routine ReelGroup_lastReel<Engine, Base>::PlayLocking() {
    if (this->sData->lockingCount == 0) co_return;
    if (HasFlag(this->sData->reelState, EnumReelState::Es_Locking))
        for (const auto& reel : this->reelArray)
            if (reel) this->StartCoroutine(reel->LockingPlay());
    co_await engine::WaitForSeconds(Engine::LockingTime(*this->sData));
}

template <class Engine, class Base>
engine::Routine ReelGroup_lastReel<Engine, Base>::PlayRespin() {
    engine::Ref<ReelGroup_lastReel> self = this;
    if (!HasFlag(this->sData->hitState, EnumStageHitState::Es_RespinHit) || this->sData->lockingCount == 0) co_return;
    if (HasFlag(this->sData->reelState, EnumReelState::Es_Locking)) {
        for (std::size_t i = 0; i < self->reelArray.size(); ++i) {
            Reel* reel = self->reelArray[i].get();
            if (!reel || reel->LockCount() <= 0) continue;
            self->StartCoroutine(reel->LockingPlay());
            co_await engine::WaitForSeconds(Base::kRespinReelStep);
            if (!self) co_return;
        }
    }
    co_await engine::WaitForSeconds(Engine::LockingTime(*self->sData));
}

template <class Engine, class Base>
void ReelGroup_lastReel<Engine, Base>::EvRg_FreeSpin() {
    if (engine::GameObject* fs = this->FSClickArea.get()) {
        if (engine::GameObject* ns = this->NSClickArea.get()) ns->SetActive(false);
        fs->SetActive(true);
    }
    for (const auto& reel : this->reelArray)
        if (reel) reel->ResetOrder();
    this->afterActions = this->afterActionsFS;
    this->SetNext = this->SetNextFS;
    if (this->sData->baseRule) this->baseRule = *this->sData->baseRule;
    SetLastReel(FSLastReel);
    if (this->baseRule.symbol.flag.locking == 1) this->sData->reelState |= EnumReelState::Es_Locking;
    Retire(NSLastReel);
    this->Stop();
    this->StartCoroutine(SetFreeSpinData());
}

template <class Engine, class Base>
engine::Routine ReelGroup_lastReel<Engine, Base>::SetFreeSpinData() {
    engine::Ref<ReelGroup_lastReel> self = this;
    if (EffectReel* rh = this->effectReel.get()) rh->FreeSpin();
    for (const auto& reel : this->reelArray)
        if (reel) reel->ChangeFS();
    co_await engine::WaitForSeconds(Engine::FSChangeTime(*this->sData));
    if (!self) co_return;
    if (self->sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        self->sData->reelState |= EnumReelState::Es_Locking;
        self->LockingFS();
        co_await engine::WaitForSeconds(Engine::LockingTime(*self->sData));
        if (!self) co_return;
    }
    co_await self->StartFirstFreeSpin();
}

template <class Engine, class Base>
void ReelGroup_lastReel<Engine, Base>::EvRg_NormalSpin() {
    for (const auto& reel : this->reelArray)
        if (reel) reel->ResetOrder();
    // The normal-spin rules decide, not the free-spin ones the group still holds.
    if (this->sData->baseRule) this->baseRule = *this->sData->baseRule;
    auto& fixed = this->sData->arrReelFixed;
    if (this->baseRule.symbol.flag.locking == 1 ||
        this->sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        this->sData->reelState &= ~EnumReelState::Es_Locking;
        for (std::size_t r = 0; r < this->reelArray.size() && r < fixed.size(); ++r)
            std::fill(fixed[r].begin(), fixed[r].end(), -1);
        this->sData->lockingCount = 0;
    }
    this->afterActions = this->afterActionsNS;
    this->SetNext = this->SetNextNS;
    SetLastReel(NSLastReel);
    if (EffectReel* rh = this->effectReel.get()) rh->NormalSpin();
    for (const auto& reel : this->reelArray)
        if (reel) reel->ChangeNS();
}

// The group's scene fields, on the engine's builder.
template <class G>
void ReelGroup_lastReelFields(engine::ComponentBuilder<G>& b) {
    b.Field("reelArray", &G::reelArray)
        .Field("NSLastReel", &G::NSLastReel)
        .Field("FSLastReel", &G::FSLastReel)
        .Field("effectReel", &G::effectReel)
        .Field("NSClickArea", &G::NSClickArea)
        .Field("FSClickArea", &G::FSClickArea);
}

} // namespace Tarvo::StageKernel
