#include "stage_v2/cycle/features/scatter/Scatter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/base/FlagWord.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/features/shared/PayEntry.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;
using SS = EnumStageSceneState;

namespace {
constexpr int kSoundMainMusic = 1; // BGM_Main
constexpr int kSavedFreeSpinMark = 1;
} // namespace

void Scatter::Awake() {
    sData = StageSceneData::Instance();
    EventBag::AddListening(EnumEvent::EvSc_CheckFSM, this, &Scatter::EvSc_CheckFSM);
    EventBag::AddListening(EnumEvent::EvNgSc_PlayScatterSt, this, &Scatter::EvNgSc_PlayScatterSt);
    EventBag::AddListening(EnumEvent::EvRgSc_PlayHighlightEn, this, &Scatter::EvRgSc_PlayHighlightEn);
}

void Scatter::InitNone() {
    CheckScatterPay = [this] { CheckScatterPayNone(); };
    ScatterAction = [this] { return ScatterActionNone(); };
    CheckScatterHit = [] {};
}

void Scatter::Init() {
    sData = StageSceneData::Instance();
    if (!sData) return;
    ScatterAction = ScatterActionAfter = nullptr;
    CheckScatterPay = nullptr;
    CheckScatterHit = nullptr;
    CheckTotalBet = nullptr;
    fsLock = sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock;
    const JsonRule_Symbol& symbols = sData->jsonRule_Symbol;
    if (symbols.scatterId < 0) {
        InitNone();
        return;
    }
    switch (CurrentPay().scatter.type) {
    case EnumScatterType::FSCount:
        CheckScatterPay = [this] { CheckScatterPayFSCount(); };
        ScatterAction = [this] { return ScatterActionFS(); };
        ScatterActionAfter = [this] { return ScatterActionFSAfter(); };
        break;
    case EnumScatterType::FSMulti:
        CheckScatterPay = [this] { CheckScatterPayFSMulti(); };
        ScatterAction = [this] { return ScatterActionFS(); };
        ScatterActionAfter = [this] { return ScatterActionFSAfter(); };
        break;
    case EnumScatterType::Bonus:
        CheckScatterPay = [this] { CheckScatterPayBonus(); };
        ScatterAction = [this] { return ScatterActionBonus(); };
        ScatterActionAfter = [this] { return ScatterActionBonusAfter(); };
        break;
    case EnumScatterType::Select:
        CheckScatterPay = [this] { CheckScatterPaySelect(); };
        ScatterAction = [this] { return ScatterActionSelect(); };
        ScatterActionAfter = [this] { return ScatterActionSelectAfter(); };
        break;
    }
    const auto id = static_cast<std::size_t>(symbols.scatterId);
    const EnumSymbolHitType hit = id < symbols.symbols.size() ? symbols.symbols[id].hitType : EnumSymbolHitType::Normal;
    switch (hit) {
    case EnumSymbolHitType::Normal:
    case EnumSymbolHitType::Reverse: CheckScatterHit = [] {}; break;
    case EnumSymbolHitType::Count: CheckScatterHit = [this] { CheckHitCount(); }; break;
    case EnumSymbolHitType::Sequence:
    case EnumSymbolHitType::Horizontal: break;
    }
    if (sData->jsonRule_Engine.rule.ns.symbol.flag.scatterPay == 1)
        CheckTotalBet = [this](const PayRule& p, int n) { CheckTotalBetCount(p, n); };
    else CheckTotalBet = [](const PayRule&, int) {};
}

// ----- Awards -----

const PayRule& Scatter::CurrentPay() const { return sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS; }

int Scatter::ScatterCount() const { return Lib::UtilArray::SubCount(sData->resultScatter); }

int Scatter::PayFor(int count) const { return EntryFor(CurrentPay().scatter.pay, count); }

void Scatter::CheckHitCount() {
    const int id = sData->jsonRule_Symbol.scatterId;
    Hit::CheckHitCount(*sData, sData->resultScatter, sData->pResultSymbol, id, 0, 0);
    if (Lib::HasFlag(sData->opState, EnumStageOption::Eo_ChangeSymbol))
        Hit::CheckHitCount(*sData, sData->resultScatterNoChange, sData->pReelFirst, id, 1, 1);
}

void Scatter::CheckHitSequence() {
    Hit::CheckHitCount(*sData, sData->resultScatter, sData->pResultSymbol, sData->jsonRule_Symbol.scatterId, 0, 0);
}

void Scatter::CheckHitHorizontal() {
    Hit::CheckHitHorizontal(sData->resultScatter, sData->pResultSymbol, CurrentPay(), sData->jsonRule_Symbol.scatterId);
}

void Scatter::ExtraPay(int count) {
    if (CheckTotalBet) CheckTotalBet(CurrentPay(), count);
}

void Scatter::CheckTotalBetCount(const PayRule& payRule, int count) {
    const int v = EntryFor(payRule.scatter.TB, count);
    sData->totalWinCoin += v;
    sData->SetTotalPay(sData->TotalPay() + v);
}

void Scatter::CheckScatterPayFSCount() {
    const int n = ScatterCount();
    sData->scatterCount = n;
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

void Scatter::CheckScatterPayFSMulti() {
    ExtraPay(ScatterCount());
    sData->scatterPay = CurrentPay().scatter.fsCount;
}

void Scatter::CheckScatterPayBonus() {
    const int n = ScatterCount();
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

void Scatter::CheckScatterPaySelect() {
    const int n = ScatterCount();
    sData->scatterCount = n;
    ExtraPay(n);
    sData->scatterPay = PayFor(n);
}

void Scatter::CheckScatterPayNone() { sData->scatterPay = 0; }

void Scatter::SetStartMoney() {
    // The three coin values a run starts with, each cut to the leading digits the largest one shows.
    std::int64_t coins[3]{};
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const float c = i < sData->symbolCoins.size() ? sData->symbolCoins[i] : 0.0f;
        coins[i] = Lib::UtilNumber::TruncToLong(c * sData->betMoney);
        largest = std::max(largest, coins[i]);
    }
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(largest), -1);
    std::int64_t sum = 0;
    for (std::int64_t c : coins) sum += Lib::UtilNumber::FormattedNumber(c, grade);
    sData->fsMoney = sum;
    sData->fsTotalMoney = static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

void Scatter::EvSc_CheckFSM() {
    if (!sData) return;
    if (CheckScatterHit) CheckScatterHit();
    if (sData->jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select) {
        if (CheckScatterPay) CheckScatterPay();
        // The choice opens from normal spins only: a run's own scatters have no option to add, and taken
        // for a new start they would keep the run's last spin from ending it.
        if (sData->scatterPay >= 1 && !Lib::HasFlag(sData->nextState, SS::Es_FS)) sData->SetHitState(H::Es_ScatterHit);
        else sData->RemoveHitState(H::Es_ScatterHit);
        return;
    }
    sData->fsAwardAfterRun.reset(); // each draw is judged afresh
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
        const IRespin* respin = sData->respin.get();
        const bool startMoney = respin && respin->RespinType() == EnumRespinType::Spin3;
        if (Lib::HasFlag(sData->enumStageState, SS::Es_FS)) {
            // The ending run still shows its counts and money: the award waits for normal spins.
            StageSceneData::FsAwardAfterRun award{addCount, startMoney, sData->fsMoney, sData->fsTotalMoney};
            if (startMoney) {
                SetStartMoney();
                std::swap(award.fsMoney, sData->fsMoney);
                std::swap(award.fsTotalMoney, sData->fsTotalMoney);
            }
            sData->fsAwardAfterRun = award;
            return;
        }
        sData->fsMax = addCount;
        sData->fsCnt = addCount;
        if (startMoney) SetStartMoney();
        return;
    }
    if (retrigger) sData->SetHitState(H::Es_Retrigger);
    else sData->RemoveHitState(H::Es_ScatterHit);
}

// ----- Presentation -----

void Scatter::EvNgSc_PlayScatterSt() {
    if (!sData) return;
    if (Lib::HasFlag(sData->hitState, H::Es_Retrigger)) StartCoroutine(ScatterActionRetrigger());
    else if (ScatterAction) StartCoroutine(ScatterAction());
}

void Scatter::EvRgSc_PlayHighlightEn() {
    if (ScatterActionAfter) StartCoroutine(ScatterActionAfter());
}

void Scatter::ExtendWatch(float seconds) {
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance())
        gd->UdpCheckExtend(Lib::EnumActionState::Engine_FreeSpin, seconds);
}

engine::Routine Scatter::WhilePopup() {
    for (;;) {
        Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!gd || !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) co_return;
        ExtendWatch(0.5f);
        co_await waitHalf;
    }
}

void Scatter::StopMainMusic() {
    if (!Lib::HasFlag(sData->enumStageState, SS::Es_Auto)) return;
    if (sData->features.setSoundType) sData->features.setSoundType(kSoundMainMusic);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
}

void Scatter::ShowScatters() {
    sData->currentPlayData = &sData->resultScatterCurrent;
    EventBag::Trigger(EnumEvent::EvScRg_PlayHighlightSt);
}

engine::Routine Scatter::ScatterActionFS() {
    co_await WhilePopup();
    sData->currentPlayData = &sData->resultScatterCurrent;
    StopMainMusic();
    EventBag::Trigger(EnumEvent::EvScRg_PlayHighlightSt);
    sData->suState.state |= kSavedFreeSpinMark;
    ExtendWatch(4.0f);
    co_await engine::WaitForSeconds(3.0f);
}

engine::Routine Scatter::ScatterActionFSAfter() {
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

engine::Routine Scatter::ScatterActionRetrigger() {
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

engine::Routine Scatter::ScatterActionBonus() {
    ShowScatters();
    co_return;
}

engine::Routine Scatter::ScatterActionBonusAfter() {
    sData->afterSpinState = EnumAfterSpinState::Es_Bonus;
    sData->FsResult(true, true);
    co_return;
}

engine::Routine Scatter::ScatterActionSelect() {
    ShowScatters();
    sData->suState.state |= kSavedFreeSpinMark;
    co_return;
}

engine::Routine Scatter::ScatterActionSelectAfter() {
    co_await WhilePopup();
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->UdpCheckFinish(Lib::EnumActionState::Engine_FreeSpin);
    EventBag::Trigger(EnumEvent::EvScNg_PlayScatterEn);
}

engine::Routine Scatter::ScatterActionNone() { co_return; }

void RegisterScatter(engine::ComponentRegistry& r) {
    r.Register<Scatter>("Scatter", [](engine::ComponentBuilder<Scatter>& b) {
        b.Field("multiplier", &Scatter::multiplier).Field("retrigger", &Scatter::retrigger);
    });
}

} // namespace Tarvo::StageScene_v2::Play
