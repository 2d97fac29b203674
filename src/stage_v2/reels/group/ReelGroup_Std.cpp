#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "core/store/KeepOnDevice.h"

#include <algorithm>
#include <cmath>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "core/store/SendAct.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/reel/Reel.h"

template class Tarvo::StageKernel::ReelGroup<Tarvo::StageScene_v2::Play::ReelGroupEngine>;

namespace Tarvo::StageScene_v2::Play {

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
    {EnumEvent::EvRg_TransparentOn, &ReelGroup_Std::EvRg_TransparentOn},
    {EnumEvent::EvRg_TransparentOff, &ReelGroup_Std::EvRg_TransparentOff},
    {EnumEvent::EvRg_ImportCoinSymbol, &ReelGroup_Std::EvRg_ImportCoinSymbol},
};

} // namespace

bool ReelGroupEngine::ChangeSymbol(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_ChangeSymbol); }

float ReelGroupEngine::LockingTime(const Hub& hub) { return hub.optLockingTime; }

float ReelGroupEngine::NudgingTime(const Hub& hub) { return hub.optNudgingTime; }

float ReelGroupEngine::FSChangeTime(const Hub& hub) { return hub.optFSChangeTime; }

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

StageSceneData::Grid& ReelGroup_Std::RuleMaxBonusLists() { return sData->resultBonusCurrent; }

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
    if (initAction) {
        initAction(*this);
        afterActions = afterActionsNS;
        SetNext = SetNextNS;
    } else {
        InitAction();
    }
}

void ReelGroup_Std::SetRuleMax() {
    EffectReel* rh = effectReel.get();
    // The hub counts the reels when it comes up; before that the rules' reel layout says.
    const int reels = sData->reelCount > 0 ? sData->reelCount
                                           : static_cast<int>(sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    StageSceneData::Grid& bonus = RuleMaxBonusLists();
    auto clearLists = [this, &bonus] {
        for (auto& l : bonus) l.clear();
        for (auto& l : sData->resultScatter) l.clear();
    };
    clearLists();
    // The longest spin the anticipation can give: every reel holds a bonus and a scatter symbol.
    if (HasFlag(sData->opState, EnumStageOption::Eo_Bonus)) {
        if (static_cast<int>(bonus.size()) < reels) bonus.resize(U(reels));
        for (int r = 0; r < reels; ++r) bonus[U(r)].push_back(1);
    }
    if (HasFlag(sData->opState, EnumStageOption::Eo_Scatter)) {
        if (static_cast<int>(sData->resultScatter.size()) < reels) sData->resultScatter.resize(U(reels));
        for (int r = 0; r < reels; ++r) sData->resultScatter[U(r)].push_back(1);
    }
    auto size = [&](StageSceneData::Grid& strips, std::vector<int>& counts, const ReelOption& option) {
        if (static_cast<int>(strips.size()) < reels) strips.resize(U(reels));
        for (int r = 0; r < reels; ++r) {
            // The all-symbol result is not always the longest (a normal step can exceed the first
            // length), so the longest length any result can give bounds it too.
            int n = rh ? std::max(rh->GetSpinCount(r), rh->LongestSpinCount(r)) : 0;
            if (!rh && U(r) < option.slotCnt.size()) n = option.slotCnt[U(r)];
            // Never shorter than what the generator already asks for, nor than the window it ends with.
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
    slotHeight = sData->optSlotHeight;
    sData->reelCount = static_cast<int>(reelArray.size());
    InitReels();
    const auto& rules = sData->jsonRule_Engine.rule;
    if (rules.ns.symbol.flag.nudging == 1 || rules.fs.symbol.flag.nudging == 1) {
        int m = 0;
        const auto& cnt = rules.ns.reel.stripSlotCnt;
        for (std::size_t i = 0; i < reelArray.size() && i < cnt.size(); ++i) m = std::max(m, cnt[i]);
        sData->optNudgingTime = gData->CanvasToOrtho(slotHeight) * static_cast<float>(m - 1) * gData->reel.nudgingTi;
    }
    for (std::size_t i = 0; i < reelArray.size(); ++i)
        if (Reel* reel = reelArray[i].get(); reel && i < sData->pReelFirst.size())
            StartCoroutine(reel->SetSlotAction(sData->pReelFirst[i]));
}

void ReelGroup_Std::EvRg_InitImportView() {
    isImport = true;
    InitView();
    IRespin* respin = sData->respin.get();
    if (!respin || respin->RespinType() != EnumRespinType::Spin3) return;
    for (const auto& ref : reelArray) {
        Reel* reel = ref.get();
        if (!reel) continue;
        for (int c = 0; c < reel->slotCount; ++c) {
            SlotAction* a = reel->GetSlotAction(c);
            if (!a || a->symbolId != respin->RespinSymbolId()) continue;
            respin->AddRespinLockSlot(a, nullptr);
            a->ActionPlay(EnumSymbolActionType::Active, true);
        }
    }
}

void ReelGroup_Std::EvRg_ImportCoinSymbol() {
    IRespin* respin = sData->respin.get();
    if (!respin || respin->RespinType() != EnumRespinType::Spin3) return;
    for (std::size_t r = 0; r < reelArray.size(); ++r) {
        Reel* reel = reelArray[r].get();
        if (!reel || r >= sData->arrReelFixedCoin.size()) continue;
        const auto& coins = sData->arrReelFixedCoin[r];
        for (int c = 0; c < reel->slotCount; ++c) {
            SlotAction* a = reel->GetSlotAction(c);
            // The saved coins run from the top row with the hidden rows, as the reel stores them.
            const int i = c + reel->slotTop;
            if (a && a->symbolId == respin->RespinSymbolId() && U(i) < coins.size()) a->SetMoney(coins[U(i)]);
        }
    }
}

// ----- Spin -----

void ReelGroup_Std::UnlockAfterFreeSpins() {
    if (!LocksInFreeSpins() || HasFlag(sData->enumStageState, SS::Es_FS) || !HasFlag(sData->preState, SS::Es_FS))
        return;
    for (const auto& reel : reelArray)
        if (reel) {
            reel->Unlock();
            reel->PlayUnlock();
        }
    sData->lockingCount = 0;
}

void ReelGroup_Std::EvNgRg_SpinSt() {
    if (isSpin || !sData) return;
    UnlockAfterFreeSpins();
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

void ReelGroup_Std::ClickAreaAction() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    const SS s = sData->enumStageState;
    const HS hit = sData->hitState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_Auto) || HasFlag(s, SS::Es_FS) ||
        !HasFlag(s, SS::Es_Spinbar))
        return;
    if (HasFlag(sData->opState, EnumStageOption::Eo_Bonus) && HasFlag(hit, HS::Es_BonusHit)) return;
    if (HasFlag(hit, HS::Es_RespinHit) || isSpin) return;
    EventBag::Trigger(EnumEvent::EvUI_Spin);
}

// ----- Per frame -----

void ReelGroup_Std::Update() {
    if (!sData || !gData || !sData->loadCompleted) return;
    engine::Input& in = engine::Engine::Get().input();
    if (in.GetKeyDown(engine::KeyCode::Escape)) BackKey();
    const SS s = sData->enumStageState;
    if (!isSpin || ReelsHeld()) {
        if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
            if (HasFlag(s, SS::Es_Bigwin)) EventBag::Invoke(EnumEvent::EvCa_Skip);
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

bool ReelGroup_Std::ReelsHeld() const {
    const SS s = sData->enumStageState;
    return HasFlag(s, SS::Es_Pause) || HasFlag(s, SS::Es_BonusGame) ||
           HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

void ReelGroup_Std::BackKey() {
    if (Lib::IPopup* popup = gData->PeekPopup()) {
        popup->ClosePopup();
        return;
    }
    const SS s = sData->enumStageState;
    if (HasFlag(s, SS::Es_BonusGame) || HasFlag(s, SS::Es_Spin) || HasFlag(s, SS::Es_PlotAction) ||
        HasFlag(s, SS::Es_FS) || HasFlag(sData->nextState, SS::Es_Respin)) {
        EventBag::Invoke(EnumEvent::EvPop_StageExit);
        return;
    }
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    Lib::SendAct(gData, Lib::kActSpinBatch);
    if (sData->reports.sendBoostStageAnalytics) sData->reports.sendBoostStageAnalytics();
    if (sData->nonGetMoney > 0) gData->usr.uInfo.coin += static_cast<std::int64_t>(std::trunc(sData->nonGetMoney));
    EventBag::Invoke(EnumEvent::Ev_SaveStateNow);
    Lib::KeepOnDevice(gData);
    gData->ChangeScene();
    engine::Engine::Get().scenes().LoadScene(Lib::GlobalData::stageLoad);
}

// ----- Anticipation counts -----

void ReelGroup_Std::EvRg_SetSpinCount() {
    EffectReel* rh = effectReel.get();
    if (!rh) return;
    const bool change = HasFlag(sData->opState, EnumStageOption::Eo_ChangeSymbol);
    rh->SetCurrent(sData->resultBonus, change ? sData->resultScatterNoChange : sData->resultScatter);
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
    const bool spin3 = sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
    if (baseRule.symbol.flag.locking == 1 || (baseRule.symbol.flag.respin == 1 && spin3))
        sData->reelState |= EnumReelState::Es_Locking;
    if (freeSpinLocking) freeSpinLocking(*this);
    else FreeSpinLocking();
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
    if (!restoring) co_await engine::WaitForSeconds(sData->optFSChangeTime);
    if (!self) co_return;
    if (sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        co_await (playLockingFS ? playLockingFS() : PlayLockingFS());
        if (!self) co_return;
    }
    if (restoring) co_return;
    co_await StartFirstFreeSpin();
}

engine::Routine ReelGroup_Std::StartFirstFreeSpin() {
    engine::Ref<ReelGroup_Std> self = this;
    const SS s = sData->enumStageState;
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
    if (baseRule.symbol.flag.locking == 1 || sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
        sData->reelState &= ~EnumReelState::Es_Locking;
        for (std::size_t r = 0; r < reelArray.size(); ++r) {
            if (r < sData->arrReelFixed.size())
                std::fill(sData->arrReelFixed[r].begin(), sData->arrReelFixed[r].end(), -1);
            if (r < sData->arrReelFixedCoin.size())
                std::fill(sData->arrReelFixedCoin[r].begin(), sData->arrReelFixedCoin[r].end(), -1);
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

// ----- Events for every reel -----

void ReelGroup_Std::EvRg_TransparentOn() {
    for (const auto& reel : reelArray)
        if (reel) reel->Transparent(true);
}

void ReelGroup_Std::EvRg_TransparentOff() {
    for (const auto& reel : reelArray)
        if (reel) reel->Transparent(false);
}

void RegisterReelGroup_Std(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_Std>("ReelGroup_Std", [](engine::ComponentBuilder<ReelGroup_Std>& b) {
        using G = ReelGroup_Std;
        b.Field("type", &G::type)
            .Field("reelArray", &G::reelArray)
            .Field("effectReel", &G::effectReel)
            .Field("NSClickArea", &G::NSClickArea)
            .Field("FSClickArea", &G::FSClickArea);
    });
}

} // namespace Tarvo::StageScene_v2::Play
