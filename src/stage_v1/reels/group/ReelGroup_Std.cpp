#include "stage_v1/reels/group/ReelGroup_Std.h"

#include <algorithm>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "core/store/KeepOnDevice.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene::Play::ReelGroupEngine>;

namespace Tarvo::StageScene::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

using Handler = void (ReelGroup_Std::*)();
struct Listener {
    EnumEvent event;
    Handler handler;
};
// In the order they are registered.
constexpr Listener kListeners[] = {
    {EnumEvent::EvRg_Init, &ReelGroup_Std::EvRg_Init},
    {EnumEvent::EvRg_InitView, &ReelGroup_Std::EvRg_InitView},
    {EnumEvent::EvRg_InitImportView, &ReelGroup_Std::EvRg_InitImportView},
    {EnumEvent::EvNgRg_SpinSt, &ReelGroup_Std::EvNgRg_SpinSt},
    {EnumEvent::EvRg_SpinStop, &ReelGroup_Std::EvRg_SpinStop},
    {EnumEvent::EvRg_FreeSpin, &ReelGroup_Std::EvRg_FreeSpin},
    {EnumEvent::EvRg_NormalSpin, &ReelGroup_Std::EvRg_NormalSpin},
    {EnumEvent::EvRg_NormalSpinAfter, &ReelGroup_Std::EvRg_NormalSpinAfter},
    {EnumEvent::EvRg_SetSpinCount, &ReelGroup_Std::EvRg_SetSpinCount},
    {EnumEvent::EvNgRg_AfterActionSt, &ReelGroup_Std::EvNgRg_AfterActionSt},
    {EnumEvent::EvEpRg_PlayHighlightSt, &ReelGroup_Std::EvEpRg_PlayHighlightSt},
    {EnumEvent::EvJpRg_PlayHighlightSt, &ReelGroup_Std::EvJpRg_PlayHighlightSt},
    {EnumEvent::EvBnRg_PlayHighlightSt, &ReelGroup_Std::EvBnRg_PlayHighlightSt},
    {EnumEvent::EvScRg_PlayHighlightSt, &ReelGroup_Std::EvScRg_PlayHighlightSt},
    {EnumEvent::EvRg_StopHighlight, &ReelGroup_Std::EvRg_StopHighlight},
    {EnumEvent::EvRg_CollectSlot, &ReelGroup_Std::EvRg_CollectSlot},
    {EnumEvent::EvRg_HideLock, &ReelGroup_Std::EvRg_HideLock},
    {EnumEvent::EvRg_RestoreLock, &ReelGroup_Std::EvRg_RestoreLock},
};

} // namespace

bool ReelGroupEngine::ChangeSymbol(const Hub& hub) { return hub.ChangeSymbol; }

float ReelGroupEngine::LockingTime(const Hub& hub) { return hub.lockingTime; }

float ReelGroupEngine::NudgingTime(const Hub& hub) { return hub.nudgingTime; }

float ReelGroupEngine::FSChangeTime(const Hub& hub) { return hub.FSChangeTime; }

void ReelGroup_Std::Awake() {
    gData = Lib::GlobalData::Instance();
    if (gData) gData->ClearPopup();
    sData = StageSceneData::Instance();
    Listen();
}

void ReelGroup_Std::Listen() {
    if (listening_) return;
    listening_ = true;
    for (const Listener& l : kListeners)
        if (Hears(l.event)) EventBag::AddListening(l.event, this, l.handler);
}

bool ReelGroup_Std::Hears(EnumEvent) const { return true; }

std::vector<std::vector<int>>& ReelGroup_Std::RuleMaxBonusLists() { return sData->resultBonusCurrent; }

bool ReelGroup_Std::LocksInFreeSpins() const {
    return sData->jsonRule_Engine.rule.fs.symbol.flag.locking == 1 ||
           sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock;
}

// ----- Set-up -----

void ReelGroup_Std::Init() {
    if (!sData) return;
    if (sData->baseRule) baseRule = *sData->baseRule;
    if (EffectReel* rh = effectReel.get()) rh->Init(baseRule.reel, this);
    SetRuleMax();
    sdFixedSlotData = &sData->arrReelFixed;
    sdResultCollect = &sData->resultCollectCurrent;
    sdResultCollectSlot = &sData->resultCollectSlots;
    if (engine::GameObject* area = NSClickArea.get()) {
        auto* trigger = area->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = area->AddComponent<engine::EventTrigger>();
        engine::Ref<ReelGroup_Std> self = this;
        trigger->EntryFor(engine::EventTriggerType::PointerClick).AddListener([self](const engine::PointerEventData&) {
            if (self) self->ClickAreaAction();
        });
    }
    InitAction();
}

void ReelGroup_Std::SetRuleMax() {
    EffectReel* rh = effectReel.get();
    const int reels = sData->reelCount > 0 ? sData->reelCount
                                           : static_cast<int>(sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    auto& bonus = RuleMaxBonusLists();
    auto clearLists = [this, &bonus] {
        for (auto& l : bonus) l.clear();
        for (auto& l : sData->resultScatter) l.clear();
    };
    clearLists();
    // The longest spin the anticipation can give: every reel holds a bonus and a scatter symbol.
    if (sData->isBonus) {
        if (static_cast<int>(bonus.size()) < reels) bonus.resize(U(reels));
        for (int r = 0; r < reels; ++r) bonus[U(r)].push_back(1);
    }
    if (sData->isScatter) {
        if (static_cast<int>(sData->resultScatter.size()) < reels) sData->resultScatter.resize(U(reels));
        for (int r = 0; r < reels; ++r) sData->resultScatter[U(r)].push_back(1);
    }
    auto size = [&](std::vector<std::vector<int>>& strips, const std::vector<int>& counts, const ReelOption& option) {
        if (static_cast<int>(strips.size()) < reels) strips.resize(U(reels));
        for (int r = 0; r < reels; ++r) {
            // The all-symbol result is not always the longest (a later symbol reel can give a longer
            // step), so the longest length any result can give bounds it too.
            int n = rh ? std::max(rh->GetSpinCount(r), rh->LongestSpinCount(r)) : 0;
            if (!rh && U(r) < option.slotCnt.size()) n = option.slotCnt[U(r)];
            if (U(r) < counts.size()) n = std::max(n, counts[U(r)]);
            strips[U(r)].assign(U(std::max(n, 0)), 0);
        }
    };
    if (rh) {
        rh->NormalSpin();
        rh->SetCurrent(bonus, sData->resultScatter);
    }
    size(sData->arrReelSecondNS, sData->arrReelSlotCntNS, sData->jsonRule_Engine.rule.ns.reel);
    if (rh) {
        rh->FreeSpin();
        rh->SetCurrent(bonus, sData->resultScatter);
    }
    size(sData->arrReelSecondFS, sData->arrReelSlotCntFS, sData->jsonRule_Engine.rule.fs.reel);
    if (rh) rh->NormalSpin();
    clearLists();
}

void ReelGroup_Std::InitView() {
    if (!sData || !gData) return;
    slotHeight = sData->slotHeight;
    sData->reelCount = static_cast<int>(reelArray.size());
    InitReels();
    const auto& rules = sData->jsonRule_Engine.rule;
    if (rules.ns.symbol.flag.nudging == 1 || rules.fs.symbol.flag.nudging == 1) {
        int m = 0;
        const auto& cnt = rules.ns.reel.stripSlotCnt;
        for (std::size_t i = 0; i < reelArray.size() && i < cnt.size(); ++i) m = std::max(m, cnt[i]);
        sData->nudgingTime = gData->CanvasToOrtho(slotHeight) * static_cast<float>(m - 1) * gData->reel.nudgingTi;
    }
    for (std::size_t i = 0; i < reelArray.size(); ++i)
        if (Reel* reel = reelArray[i].get(); reel && i < sData->pReelFirst.size())
            StartCoroutine(reel->SetSlotAction(sData->pReelFirst[i]));
}

void ReelGroup_Std::EvRg_InitImportView() {
    isImport = true;
    InitView();
}

// ----- Spin -----

void ReelGroup_Std::EvNgRg_SpinSt() {
    if (!sData) return;
    if (!isSpin) UnlockAfterFreeSpins();
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        reel->SpinStart();
        if (i < sData->pReelFirst.size()) StartCoroutine(reel->SetSlotAction(sData->pReelFirst[i]));
    }
    // A held one-cell reel does not start, so it cannot close the spin when it is the last one.
    const int last = ReelCount() - 1;
    lastReelHeld_ = last >= 0 && reelArray[U(last)] && !reelArray[U(last)]->isSpin;
    isSpin = true;
    if (gData) gData->UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
}

void ReelGroup_Std::UnlockAfterFreeSpins() {
    // Free spins of a locking kind have just ended: the reels let go before they start.
    if (!LocksInFreeSpins() || HasFlag(sData->stageSceneState, SS::Es_FS) || !HasFlag(sData->preState, SS::Es_FS))
        return;
    for (const auto& reel : reelArray)
        if (reel) {
            reel->Unlock();
            reel->PlayUnlock();
        }
    sData->lockingCount = 0;
}

void ReelGroup_Std::ClickAreaAction() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    const SS s = sData->stageSceneState;
    if (!HasFlag(s, SS::Es_Spinbar) || HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Pause) ||
        HasFlag(s, SS::Es_Auto) || HasFlag(s, SS::Es_FS) || HasFlag(sData->hitState, HS::Es_RespinHit) || isSpin)
        return;
    EventBag::Trigger(EnumEvent::EvUI_Spin);
}

// ----- Per frame -----

bool ReelGroup_Std::ReelsHeld() const {
    const SS s = sData->stageSceneState;
    return HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_BonusGame) ||
           HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

void ReelGroup_Std::Update() {
    if (!sData || !gData || !sData->loadCompleted) return;
    engine::Input& in = engine::Engine::Get().input();
    if (in.GetKeyDown(engine::KeyCode::Escape)) BackKey();
    if (!isSpin || ReelsHeld()) {
        if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
            if (HasFlag(sData->stageSceneState, SS::Es_Bigwin)) EventBag::Invoke(EnumEvent::EvCa_Skip);
            if (!in.IsPointerOverGameObject()) EventBag::Trigger(EnumEvent::EvPop_Close);
        }
        return;
    }
    bool moving = false;
    for (int i = 0; i < ReelCount(); ++i)
        if (Reel* reel = reelArray[U(i)].get()) {
            reel->RunSpin();
            moving = moving || reel->isSpin || reel->isRebound;
        }
    if (isSpin && lastReelHeld_ && !moving) SpinEnd();
}

void ReelGroup_Std::BackKey() {
    if (Lib::IPopup* popup = gData->PeekPopup()) {
        popup->ClosePopup();
        return;
    }
    const SS s = sData->stageSceneState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Spin) || HasFlag(s, SS::Es_PlotAction) ||
        HasFlag(sData->nextState, SS::Es_Respin) || HasFlag(s, SS::Es_FS)) {
        EventBag::Invoke(EnumEvent::EvPop_StageExit);
        return;
    }
    LeaveStage();
}

void ReelGroup_Std::LeaveStage() {
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    // The pending win is already part of the batch the server settles, and its reply sets the coins to
    // the settled total: credited before the settlement, it counts once whether the reply comes or not.
    if (sData->nonGetMoney > 0) {
        std::int64_t& coin = gData->usr.uInfo.coin;
        coin += Lib::UtilNumber::TruncToLong(sData->nonGetMoney);
        sData->nonGetMoney = 0;
        if (LogsLeaveCredit()) engine::Log::Warning("non get coin " + std::to_string(coin));
    }
    Lib::SendAct(gData, Lib::kActSpinBatch);
    if (sData->seams.sendBoostStageAnalytics) sData->seams.sendBoostStageAnalytics();
    EventBag::Invoke(EnumEvent::Ev_SaveStateNow);
    Lib::KeepOnDevice(gData);
    gData->ChangeScene();
    engine::Engine::Get().scenes().LoadScene(Lib::GlobalData::stageLoad);
}

// ----- Anticipation counts -----

void ReelGroup_Std::EvRg_SetSpinCount() {
    EffectReel* rh = effectReel.get();
    if (!rh) return;
    rh->SetCurrent(sData->resultBonus, sData->ChangeSymbol ? sData->resultScatterNoChange : sData->resultScatter);
}

// ----- Mode switches -----

void ReelGroup_Std::EvRg_FreeSpin() {
    if (engine::GameObject* fs = FSClickArea.get()) {
        if (engine::GameObject* ns = NSClickArea.get()) ns->SetActive(false);
        fs->SetActive(true);
    }
    for (const auto& reel : reelArray)
        if (reel) reel->ResetOrder();
    afterActions = afterActionsFS;
    SetNext = SetNextFS;
    if (sData->baseRule) baseRule = *sData->baseRule;
    if (baseRule.symbol.flag.locking == 1) {
        sData->reelState |= EnumReelState::Es_Locking;
        if (isImport && sData->fsCnt < sData->fsMax)
            for (const auto& reel : reelArray)
                if (reel) StartCoroutine(reel->LockingPlay());
    }
    const EnumBonusFSType fsType = sData->jsonRule_Engine.rule.bonusFS.type;
    if (fsType == EnumBonusFSType::Expand) {
        Expand();
    } else if (fsType == EnumBonusFSType::Lock) {
        sData->reelState |= EnumReelState::Es_Locking;
        LockingFS();
    }
    Stop();
    StartCoroutine(SetFreeSpinData());
    isImport = false;
}

engine::Routine ReelGroup_Std::SetFreeSpinData() {
    engine::Ref<ReelGroup_Std> self = this;
    if (EffectReel* rh = effectReel.get()) rh->FreeSpin();
    for (const auto& reel : reelArray)
        if (reel) reel->ChangeFS();
    const bool restoring = isImport;
    if (!restoring) co_await engine::WaitForSeconds(sData->FSChangeTime);
    if (!self) co_return;
    if (sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        co_await PlayLockingFS();
        if (!self) co_return;
    }
    if (restoring) co_return;
    co_await StartFirstFreeSpin();
}

engine::Routine ReelGroup_Std::StartFirstFreeSpin() {
    engine::Ref<ReelGroup_Std> self = this;
    const SS s = sData->stageSceneState;
    if (sData->jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select || sData->fsCnt <= 0 ||
        (HasFlag(s, SS::Es_BonusGame) && sData->gameId != 500 && sData->gameId != 400))
        co_return;
    co_await Lib::UtilRoutine::WaitPopup();
    if (!self) co_return;
    EventBag::Trigger(EnumEvent::EvUI_Spin);
}

void ReelGroup_Std::EvRg_NormalSpin() {
    for (const auto& reel : reelArray)
        if (reel) reel->ResetOrder();
    // The free-spin rules the group still holds decide whether free spins locked.
    if (baseRule.symbol.flag.locking == 1 || sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sData->reelState &= ~EnumReelState::Es_Locking;
        for (std::size_t r = 0; r < reelArray.size(); ++r) {
            if (r < sData->arrReelFixed.size())
                std::fill(sData->arrReelFixed[r].begin(), sData->arrReelFixed[r].end(), -1);
            if (r < sData->lockedReel.size()) sData->lockedReel[r] = false;
        }
        sData->lockingCount = 0;
    }
    if (sData->baseRule) baseRule = *sData->baseRule;
    if (EffectReel* rh = effectReel.get()) rh->NormalSpin();
    for (const auto& reel : reelArray)
        if (reel) reel->ChangeNS();
}

void ReelGroup_Std::EvRg_NormalSpinAfter() {
    if (baseRule.symbol.flag.locking == 1 || sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sData->reelState &= ~EnumReelState::Es_Locking;
        for (const auto& reel : reelArray)
            if (reel) reel->Unlock();
        sData->lockingCount = 0;
    }
    if (engine::GameObject* fs = FSClickArea.get()) {
        fs->SetActive(false);
        if (engine::GameObject* ns = NSClickArea.get()) ns->SetActive(true);
    }
    afterActions = afterActionsNS;
    SetNext = SetNextNS;
}

void RegisterReelGroup_Std(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_Std>("v1:ReelGroup_Std", [](engine::ComponentBuilder<ReelGroup_Std>& b) {
        using G = ReelGroup_Std;
        b.Field("reelArray", &G::reelArray)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene::Play
