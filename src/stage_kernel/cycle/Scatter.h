#pragma once
// The scatter of a stage, whichever engine plays it. While the win evaluator traces a drawn result it
// decides what the scatter symbols award (free spins by count, a fixed number of free spins, a bonus or a
// select choice) and writes the award, the free-spin counters and the hit flags into the hub, one spin
// ahead; when the engine's queue reaches its free-spin or retrigger action it highlights the scatters and
// hands the cycle on.
//
// `Names` are the engine's names: its hub (`Hub`), the interface by which its start-up initialises the
// stage parts (`Part`), its pay table record (`PayRule`), the enums the scatter reads, the saved state's
// mark of a running free-spin series, whether the stage changes symbols (`ChangesSymbols`) and where the
// scatters' coins are summed besides the total pay (`AddScatterCoins`). Main thread only. Listens from Awake to
// OnDestroy (not while the application quits).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include "core/base/FlagWord.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/cycle/PayEntry.h"

namespace Tarvo::StageKernel {

namespace ScatterSound {
constexpr int kSoundMainMusic = 1; // BGM_Main
} // namespace ScatterSound

template <class Names>
class Scatter : public engine::Component, public Names::Part {
public:
    using Hub = typename Names::Hub;
    using PayRule = typename Names::PayRule;
    using Action = std::function<engine::Routine()>;
    using CheckPayAction = std::function<void()>;
    using CheckHitAction = std::function<void()>;
    using CheckTBAction = std::function<void(const PayRule&, int)>;

    // --- Scene values ---
    int multiplier = 0;    // not read
    bool retrigger = true; // a scatter award during free spins adds spins

    // --- Operation slots, filled by Init from the scatter kind and the scatter symbol's hit type ---
    Action ScatterAction, ScatterActionAfter;
    CheckPayAction CheckScatterPay;
    CheckHitAction CheckScatterHit;
    CheckTBAction CheckTotalBet;

    int addCount = 0;             // the award of the last check
    bool retriggerAction = false; // a retrigger presentation has reached its end
    bool fsLock = false;          // lock free spins award nothing
    bool isquitting = false;

    void Init() override;
    void InitNone();

    void EvSc_CheckFSM();
    void EvNgSc_PlayScatterSt();
    void EvRgSc_PlayHighlightEn();

    // Position searches that no set-up chooses: the count search without the unchanged-result list, and
    // the row runs from the first reel that pay in the current pay table.
    void CheckHitSequence();
    void CheckHitHorizontal();

protected:
    using H = EnumStageHitState;
    using SS = Lib::EnumStageSceneState;
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;

    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

    // The engine's own steps of a check: what a former draw left waiting is dropped when a result is
    // drawn, and an award outside free spins starts the coming series (addCount spins).
    virtual void NewDraw() = 0;
    virtual void AwardRun() = 0;
    // The sound the next EvSn_Stop names.
    virtual void SetSoundType(int type) = 0;

    [[nodiscard]] const PayRule& CurrentPay() const;
    [[nodiscard]] int ScatterCount() const;
    [[nodiscard]] int PayFor(int count) const;
    void CheckScatterPayFSCount();
    void CheckScatterPayFSMulti();
    void CheckScatterPayBonus();
    void CheckScatterPaySelect();
    void CheckScatterPayNone();
    void CheckHitCount();
    void CheckTotalBetCount(const PayRule& payRule, int count);
    void ExtraPay(int count);

    engine::Routine WhilePopup();
    void StopMainMusic();
    void ExtendWatch(float seconds);
    void ShowScatters();
    engine::Routine ScatterActionFS();
    engine::Routine ScatterActionFSAfter();
    engine::Routine ScatterActionRetrigger();
    engine::Routine ScatterActionBonus();
    engine::Routine ScatterActionBonusAfter();
    engine::Routine ScatterActionSelect();
    engine::Routine ScatterActionSelectAfter();
    engine::Routine ScatterActionNone();

    Hub* sData = nullptr;
    engine::WaitForSeconds waitHalf{0.5f};
};

template <class Names>
void Scatter<Names>::Awake() {
    sData = Hub::Instance();
    EventBag::AddListening(EnumEvent::EvSc_CheckFSM, this, &Scatter<Names>::EvSc_CheckFSM);
    EventBag::AddListening(EnumEvent::EvNgSc_PlayScatterSt, this, &Scatter<Names>::EvNgSc_PlayScatterSt);
    EventBag::AddListening(EnumEvent::EvRgSc_PlayHighlightEn, this, &Scatter<Names>::EvRgSc_PlayHighlightEn);
}

template <class Names>
void Scatter<Names>::InitNone() {
    CheckScatterPay = [this] { CheckScatterPayNone(); };
    ScatterAction = [this] { return ScatterActionNone(); };
    CheckScatterHit = [] {};
}

template <class Names>
void Scatter<Names>::Init() {
    sData = Hub::Instance();
    if (!sData) return;
    ScatterAction = ScatterActionAfter = nullptr;
    CheckScatterPay = nullptr;
    CheckScatterHit = nullptr;
    CheckTotalBet = nullptr;
    fsLock = sData->jsonRule_Engine.rule.bonusFS.type == Names::EnumBonusFSType::Lock;
    const auto& symbols = sData->jsonRule_Symbol;
    if (symbols.scatterId < 0) {
        InitNone();
        return;
    }
    switch (CurrentPay().scatter.type) {
    case Names::EnumScatterType::FSCount:
        CheckScatterPay = [this] { CheckScatterPayFSCount(); };
        ScatterAction = [this] { return ScatterActionFS(); };
        ScatterActionAfter = [this] { return ScatterActionFSAfter(); };
        break;
    case Names::EnumScatterType::FSMulti:
        CheckScatterPay = [this] { CheckScatterPayFSMulti(); };
        ScatterAction = [this] { return ScatterActionFS(); };
        ScatterActionAfter = [this] { return ScatterActionFSAfter(); };
        break;
    case Names::EnumScatterType::Bonus:
        CheckScatterPay = [this] { CheckScatterPayBonus(); };
        ScatterAction = [this] { return ScatterActionBonus(); };
        ScatterActionAfter = [this] { return ScatterActionBonusAfter(); };
        break;
    case Names::EnumScatterType::Select:
        CheckScatterPay = [this] { CheckScatterPaySelect(); };
        ScatterAction = [this] { return ScatterActionSelect(); };
        ScatterActionAfter = [this] { return ScatterActionSelectAfter(); };
        break;
    }
    const auto id = static_cast<std::size_t>(symbols.scatterId);
    const auto hit = id < symbols.symbols.size() ? symbols.symbols[id].hitType : Names::EnumSymbolHitType::Normal;
    switch (hit) {
    case Names::EnumSymbolHitType::Normal:
    case Names::EnumSymbolHitType::Reverse: CheckScatterHit = [] {}; break;
    case Names::EnumSymbolHitType::Count: CheckScatterHit = [this] { CheckHitCount(); }; break;
    case Names::EnumSymbolHitType::Sequence:
    case Names::EnumSymbolHitType::Horizontal: break;
    }
    if (sData->jsonRule_Engine.rule.ns.symbol.flag.scatterPay == 1)
        CheckTotalBet = [this](const PayRule& p, int n) { CheckTotalBetCount(p, n); };
    else CheckTotalBet = [](const PayRule&, int) {};
}

// ----- Awards -----

template <class Names>
const typename Scatter<Names>::PayRule& Scatter<Names>::CurrentPay() const {
    return sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
}

template <class Names>
int Scatter<Names>::ScatterCount() const {
    return Lib::UtilArray::SubCount(sData->resultScatter);
}

template <class Names>
int Scatter<Names>::PayFor(int count) const {
    return EntryFor(CurrentPay().scatter.pay, count);
}

template <class Names>
void Scatter<Names>::CheckHitCount() {
    const int id = sData->jsonRule_Symbol.scatterId;
    StageKernel::CheckHitCount(sData->resultScatter, sData->pResultSymbol, sData->reelCount, id, 0, 0);
    if (Names::ChangesSymbols(*sData))
        StageKernel::CheckHitCount(sData->resultScatterNoChange, sData->pReelFirst, sData->reelCount, id, 1, 1);
}

template <class Names>
void Scatter<Names>::CheckHitSequence() {
    StageKernel::CheckHitCount(sData->resultScatter, sData->pResultSymbol, sData->reelCount,
                               sData->jsonRule_Symbol.scatterId, 0, 0);
}

template <class Names>
void Scatter<Names>::CheckHitHorizontal() {
    StageKernel::CheckHitHorizontal(sData->resultScatter, sData->pResultSymbol, CurrentPay().symbol,
                                    sData->jsonRule_Symbol.scatterId);
}

template <class Names>
void Scatter<Names>::ExtraPay(int count) {
    if (CheckTotalBet) CheckTotalBet(CurrentPay(), count);
}

template <class Names>
void Scatter<Names>::CheckTotalBetCount(const PayRule& payRule, int count) {
    const int v = EntryFor(payRule.scatter.TB, count);
    Names::AddScatterCoins(*sData, v);
    sData->SetTotalPay(sData->TotalPay() + v);
}

template <class Names>
void Scatter<Names>::CheckScatterPayFSCount() {
    const int n = ScatterCount();
    sData->scatterCount = n;
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

template <class Names>
void Scatter<Names>::CheckScatterPayFSMulti() {
    ExtraPay(ScatterCount());
    sData->scatterPay = CurrentPay().scatter.fsCount;
}

template <class Names>
void Scatter<Names>::CheckScatterPayBonus() {
    const int n = ScatterCount();
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

template <class Names>
void Scatter<Names>::CheckScatterPaySelect() {
    const int n = ScatterCount();
    sData->scatterCount = n;
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

template <class Names>
void Scatter<Names>::CheckScatterPayNone() {
    sData->scatterPay = 0;
}

template <class Names>
void Scatter<Names>::EvSc_CheckFSM() {
    if (!sData) return;
    if (CheckScatterHit) CheckScatterHit();
    if (sData->jsonRule_Pay.payNS.scatter.type == Names::EnumScatterType::Select) {
        if (CheckScatterPay) CheckScatterPay();
        // The choice opens from normal spins only: a run's own scatters have no option to add, and taken
        // for a new start they would keep the run's last spin from ending it.
        if (sData->scatterPay >= 1 && !Lib::HasFlag(sData->nextState, SS::Es_FS)) sData->SetHitState(H::Es_ScatterHit);
        else sData->RemoveHitState(H::Es_ScatterHit);
        return;
    }
    NewDraw(); // each draw is judged afresh
    // A result is judged by the spins it is drawn for: the first normal-spin result after a run is drawn
    // while the run's result still shows, and its scatters start a new run rather than retrigger.
    const bool inFs = Lib::HasFlag(sData->nextState, SS::Es_FS);
    if (fsLock && inFs) sData->scatterPay = 0;
    else if (CheckScatterPay) CheckScatterPay();
    addCount = sData->scatterPay;
    if (addCount <= 0) {
        sData->RemoveHitState(H::Es_ScatterHit);
        return;
    }
    sData->SetHitState(H::Es_ScatterHit);
    if (sData->uLocClass) ++sData->uLocClass->analyticsData.scHitCnt;
    if (!inFs) {
        sData->RemoveHitState(H::Es_Retrigger);
        AwardRun();
        return;
    }
    if (retrigger) sData->SetHitState(H::Es_Retrigger);
    else sData->RemoveHitState(H::Es_ScatterHit);
}

// ----- Presentation -----

template <class Names>
void Scatter<Names>::EvNgSc_PlayScatterSt() {
    if (!sData) return;
    // A retrigger adds spins to the run being played. The scatters of a normal spin start a run even when
    // a later draw (the jackpot's reply draws the run's first result again) has marked a retrigger: taken
    // for one, they would add the spins twice and ask for a free spin outside any run.
    const bool inRun = Lib::HasFlag(sData->stageState, SS::Es_FS);
    if (inRun && Lib::HasFlag(sData->hitState, H::Es_Retrigger)) StartCoroutine(ScatterActionRetrigger());
    else if (ScatterAction) StartCoroutine(ScatterAction());
}

template <class Names>
void Scatter<Names>::EvRgSc_PlayHighlightEn() {
    if (ScatterActionAfter) StartCoroutine(ScatterActionAfter());
}

template <class Names>
void Scatter<Names>::ExtendWatch(float seconds) {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance())
        gd->UdpCheckExtend(Lib::EnumActionState::Engine_FreeSpin, seconds);
}

template <class Names>
engine::Routine Scatter<Names>::WhilePopup() {
    for (;;) {
        Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!gd || !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) co_return;
        ExtendWatch(0.5f);
        co_await waitHalf;
    }
}

template <class Names>
void Scatter<Names>::StopMainMusic() {
    if (!Lib::HasFlag(sData->stageState, SS::Es_Auto)) return;
    SetSoundType(ScatterSound::kSoundMainMusic);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
}

template <class Names>
void Scatter<Names>::ShowScatters() {
    sData->currentPlayData = &sData->resultScatterCurrent;
    EventBag::Trigger(EnumEvent::EvScRg_PlayHighlightSt);
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionFS() {
    co_await WhilePopup();
    sData->currentPlayData = &sData->resultScatterCurrent;
    StopMainMusic();
    EventBag::Trigger(EnumEvent::EvScRg_PlayHighlightSt);
    sData->suState.state |= Names::kSavedFreeSpinMark;
    ExtendWatch(4.0f);
    co_await engine::WaitForSeconds(3.0f);
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionFSAfter() {
    co_await WhilePopup();
    if (!retriggerAction) {
        EventBag::Trigger(EnumEvent::EvScNg_PlayScatterEn);
        co_return;
    }
    retriggerAction = false;
    sData->displayMent = std::to_string(sData->fsCnt);
    EventBag::Trigger(EnumEvent::EvUI_Display);
    ExtendWatch(2.5f);
    co_await engine::WaitForSeconds(2.0f);
    co_await Lib::UtilRoutine::WaitPopup();
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionRetrigger() {
    sData->fsCnt += sData->scatterPayCurrent;
    sData->fsMax += sData->scatterPayCurrent;
    sData->currentPlayData = &sData->resultScatterCurrent;
    StopMainMusic();
    EventBag::Trigger(EnumEvent::EvScRg_PlayHighlightSt);
    ExtendWatch(4.5f);
    co_await engine::WaitForSeconds(3.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    retriggerAction = true;
    EventBag::Trigger(EnumEvent::EvPlay_Retrigger);
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionBonus() {
    ShowScatters();
    co_return;
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionBonusAfter() {
    sData->afterSpinState = Names::EnumAfterSpinState::Es_Bonus;
    sData->FsResult(true, true);
    co_return;
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionSelect() {
    ShowScatters();
    sData->suState.state |= Names::kSavedFreeSpinMark;
    co_return;
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionSelectAfter() {
    co_await WhilePopup();
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->UdpCheckFinish(Lib::EnumActionState::Engine_FreeSpin);
    EventBag::Trigger(EnumEvent::EvScNg_PlayScatterEn);
}

template <class Names>
engine::Routine Scatter<Names>::ScatterActionNone() {
    co_return;
}

} // namespace Tarvo::StageKernel
