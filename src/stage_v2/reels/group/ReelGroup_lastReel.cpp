#include "stage_v2/reels/group/ReelGroup_lastReel.h"

#include <algorithm>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

constexpr float kWinLineTime = 2.9f;
} // namespace

bool ReelGroup_lastReel::Hears(EnumEvent event) const {
    return event != EnumEvent::EvRg_InitImportView && event != EnumEvent::EvRg_CollectSlot &&
           event != EnumEvent::EvRg_ImportCoinSymbol;
}

std::vector<std::vector<int>>& ReelGroup_lastReel::RuleMaxBonusLists() { return sData->resultBonus; }

bool ReelGroup_lastReel::ReelsHeld() const {
    // A running bonus game does not hold these reels.
    return HasFlag(sData->enumStageState, SS::Es_Pause) || HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

void ReelGroup_lastReel::SetLastReel(const engine::Ref<Reel>& reel) {
    if (!reel) return;
    if (reelArray.empty()) reelArray.push_back(reel);
    else reelArray.back() = reel;
}

void ReelGroup_lastReel::Retire(const engine::Ref<Reel>& reel) {
    if (Reel* r = reel.get()) {
        r->StopHighlight();
        r->ClearAction();
    }
}

void ReelGroup_lastReel::Init() {
    if (!sData) return;
    SetLastReel(NSLastReel);
    ReelGroup_Std::Init();
    sdResultCollect = &sData->resultCollect;
}

void ReelGroup_lastReel::InitView() {
    if (!sData || !gData) return;
    SetLastReel(NSLastReel);
    ReelGroup_Std::InitView();
}

void ReelGroup_lastReel::InitReels() {
    if (reelArray.empty()) return;
    static const std::vector<int> kNone;
    auto first = [this](std::size_t i) -> const std::vector<int>& {
        return i < sData->pReelFirst.size() ? sData->pReelFirst[i] : kNone;
    };
    const std::size_t last = reelArray.size() - 1;
    for (std::size_t i = 0; i < last; ++i)
        if (Reel* reel = reelArray[i].get()) reel->Init(first(i), effectReel.get(), this);
    // Both last reels start with the last reel's symbols.
    Reel* ns = NSLastReel ? NSLastReel.get() : reelArray[last].get();
    Reel* fs = FSLastReel.get();
    if (ns) ns->Init(first(last), effectReel.get(), this);
    if (fs && fs != ns) fs->Init(first(last), effectReel.get(), this);
}

void ReelGroup_lastReel::SpinEnd() {
    isSpin = false;
    sData->enumStageState &= ~SS::Es_Spin;
    sData->nextState = sData->enumStageState;
    Stop();
    for (const auto& step : SetNext)
        if (step) step();
    if (EffectReel* rh = effectReel.get()) rh->Reset();
    EventBag::Trigger(EnumEvent::EvRgNg_SpinEn);
}

void ReelGroup_lastReel::ClickAreaAction() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    const SS s = sData->enumStageState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_Auto) || HasFlag(s, SS::Es_FS) ||
        !HasFlag(s, SS::Es_Spinbar) || isSpin)
        return;
    EventBag::Trigger(EnumEvent::EvUI_Spin);
}

// ----- Win-line pass -----

engine::Routine ReelGroup_lastReel::WinLinePass() {
    engine::Ref<ReelGroup_lastReel> self = this;
    const auto* play = sData->currentPlayData;
    for (std::size_t i = 0; play && i < reelArray.size() && i < play->size(); ++i)
        if (Reel* reel = reelArray[i].get()) reel->PlayHighlight((*play)[i]);
    co_await engine::WaitForSeconds(kWinLineTime);
    if (!self) co_return;
    self->Stop(); // this pass ends when this step returns
    EventBag::Trigger(EnumEvent::EvRgEp_PlayHighlightEn);
}

void ReelGroup_lastReel::EvEpRg_PlayHighlightSt() {
    // A pass always starts clean.
    Stop();
    if (!sData->currentPlayData) return;
    highlightCor = StartCoroutine(WinLinePass());
}

// ----- After-spin actions -----

engine::Routine ReelGroup_lastReel::PlayLocking() {
    if (sData->lockingCount == 0) co_return;
    if (HasFlag(sData->reelState, EnumReelState::Es_Locking))
        for (const auto& reel : reelArray)
            if (reel) StartCoroutine(reel->LockingPlay());
    co_await engine::WaitForSeconds(sData->optLockingTime);
}

engine::Routine ReelGroup_lastReel::PlayRespin() {
    engine::Ref<ReelGroup_lastReel> self = this;
    if (!HasFlag(sData->hitState, EnumStageHitState::Es_RespinHit) || sData->lockingCount == 0) co_return;
    if (HasFlag(sData->reelState, EnumReelState::Es_Locking)) {
        for (std::size_t i = 0; i < self->reelArray.size(); ++i) {
            Reel* reel = self->reelArray[i].get();
            if (!reel || reel->LockCount() <= 0) continue;
            self->StartCoroutine(reel->LockingPlay());
            co_await engine::WaitForSeconds(kRespinReelStep);
            if (!self) co_return;
        }
    }
    co_await engine::WaitForSeconds(self->sData->optLockingTime);
}

// ----- Mode switches -----

void ReelGroup_lastReel::LockingFS() {
    for (const auto& reel : reelArray)
        if (reel) reel->LockFS();
    Locking(sData->jsonRule_Engine.rule.bonusFS.lockSymbol);
    // The set-up paces itself; the lock animations run beside it.
    StartCoroutine(playLockingFS ? playLockingFS() : PlayLockingFS());
}

void ReelGroup_lastReel::EvRg_FreeSpin() {
    if (engine::GameObject* fs = FSClickArea.get()) {
        if (engine::GameObject* ns = NSClickArea.get()) ns->SetActive(false);
        fs->SetActive(true);
    }
    for (const auto& reel : reelArray)
        if (reel) reel->ResetOrder();
    afterActions = afterActionsFS;
    SetNext = SetNextFS;
    if (sData->baseRule) baseRule = *sData->baseRule;
    SetLastReel(FSLastReel);
    if (baseRule.symbol.flag.locking == 1) sData->reelState |= EnumReelState::Es_Locking;
    Retire(NSLastReel);
    Stop();
    StartCoroutine(SetFreeSpinData());
}

engine::Routine ReelGroup_lastReel::SetFreeSpinData() {
    engine::Ref<ReelGroup_lastReel> self = this;
    if (EffectReel* rh = effectReel.get()) rh->FreeSpin();
    for (const auto& reel : reelArray)
        if (reel) reel->ChangeFS();
    co_await engine::WaitForSeconds(sData->optFSChangeTime);
    if (!self) co_return;
    if (sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sData->reelState |= EnumReelState::Es_Locking;
        LockingFS();
        co_await engine::WaitForSeconds(sData->optLockingTime);
        if (!self) co_return;
    }
    co_await StartFirstFreeSpin();
}

void ReelGroup_lastReel::EvRg_NormalSpin() {
    for (const auto& reel : reelArray)
        if (reel) reel->ResetOrder();
    // The normal-spin rules decide, not the free-spin ones the group still holds.
    if (sData->baseRule) baseRule = *sData->baseRule;
    if (baseRule.symbol.flag.locking == 1 || sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sData->reelState &= ~EnumReelState::Es_Locking;
        for (std::size_t r = 0; r < reelArray.size() && r < sData->arrReelFixed.size(); ++r)
            std::fill(sData->arrReelFixed[r].begin(), sData->arrReelFixed[r].end(), -1);
        sData->lockingCount = 0;
    }
    afterActions = afterActionsNS;
    SetNext = SetNextNS;
    SetLastReel(NSLastReel);
    if (EffectReel* rh = effectReel.get()) rh->NormalSpin();
    for (const auto& reel : reelArray)
        if (reel) reel->ChangeNS();
}

void ReelGroup_lastReel::EvRg_NormalSpinAfter() {
    ReelGroup_Std::EvRg_NormalSpinAfter();
    Retire(FSLastReel);
    Stop();
    afterActions = afterActionsNS;
    SetNext = SetNextNS;
}

void RegisterReelGroup_lastReel(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_lastReel>("ReelGroup_lastReel", [](engine::ComponentBuilder<ReelGroup_lastReel>& b) {
        using G = ReelGroup_lastReel;
        b.Field("reelArray", &G::reelArray)
            .Field("NSLastReel", &G::NSLastReel)
            .Field("FSLastReel", &G::FSLastReel)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene_v2::Play
