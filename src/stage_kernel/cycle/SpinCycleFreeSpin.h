#pragma once
// The free-spin steps of the spin cycle (SpinCycle.h) that both engines take alike: the switch back to
// normal-spin data, the retrigger announcement, the result texts and the result popup's automatic close.
// Included once by each engine, where it makes its cycle.

#include <cmath>
#include <functional>
#include <string>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Routine.h"
#include "stage_kernel/cycle/EngineBook.h"
#include "stage_kernel/cycle/FreeSpinLook.h"
#include "stage_kernel/cycle/SpinCycle.h"
#include "stage_kernel/cycle/SpinCycleSteps.h"
#include "stage_kernel/parts/FSResultPopup.h"

namespace Tarvo::StageKernel {

template <class Names>
void SpinCycle<Names>::SetFreeSpinData() {
    Hub* sd = sData();
    sd->fsMoney = 0;
    EventBag::Invoke(EnumEvent::EvUI_FreeSpinMoney);
    sd->SetFS();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
}

template <class Names>
void SpinCycle<Names>::EvScNg_PlayScatterEn() {
    Hub* sd = sData();
    if (!sd) return;
    if (!SelectScatter()) {
        EventBag::Trigger(EnumEvent::EvPlay_ChangeFS);
        return;
    }
    SettleBatch(); // the open batch is settled before free spins
    sd->stageState |= SS::Es_Play;
    if (HasFlag(sd->stageState, SS::Es_FS)) return;
    sd->stageState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    sd->suState.state |= 1;
    sd->enumGen = FsGen();
    if (HasFlag(sd->stageState, SS::Es_Spin)) return;
    sd->stageState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    FreeSpinLook::SetText(fsAmountText, std::to_string(sd->fsMax));
    FreeSpinLook::SetText(spinbarFSText, std::to_string(sd->fsMax));
    FreeSpinLook::ShowAll(FSObject, true);
    // The run's first result is drawn from the free-spin tables, whichever package is chosen.
    SetFreeSpinData();
    EventBag::Invoke(EnumEvent::EvGn_Gen);
    FreeSpinLook::SaveRunChange(gData());
}

template <class Names>
engine::Routine SpinCycle<Names>::ChangeFSCor(bool restore) {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    if (!restore)
        if (engine::GameObject* ment = fsMent.get()) ment->SetActive(true);
    FreeSpinLook::PlayAll(FSAnimation, "FS");
    const float changeTime = Names::FSChangeTime(*sd);
    gd->UdpCheckExtend(EnumActionState::Engine_FreeSpin, changeTime + 0.5f);
    co_await engine::WaitForSeconds(changeTime);
    if (Paused()) co_await WaitPause();
    gd->UdpCheckFinish(EnumActionState::Engine_FreeSpin);
    if (gd->PopupCount() == 0) gd->topState &= ~Lib::EnumTopState::Es_Popup;
    if (!restore) sd->stageState |= SS::Es_Play;
    if (HasFlag(sd->stageState, SS::Es_FS) && sd->fsCnt >= 1 && RunAutoStarts())
        autoCor = StartCoroutine(AutoStartNext());
    FreeSpinLook::ShowAll(NSObject, false);
}

template <class Names>
void SpinCycle<Names>::CloseRunState() {
    Hub* sd = sData();
    sd->stageState &= ~SS::Es_FS;
    sd->nextState &= ~SS::Es_FS;
    sd->suState.state &= ~1;
    sd->enumGen = NsGen();
    ClearAction();
    if (engine::GameObject* popup = sd->FSPopup.get()) popup->SetActive(false);
    sd->FSResultClose();
}

template <class Names>
void SpinCycle<Names>::SetNormalSpinData() {
    sData()->SetNS();
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
}

template <class Names>
void SpinCycle<Names>::ResumeRun() {
    Hub* sd = sData();
    sd->baseRule = &sd->jsonRule_Engine.rule.fs;
    sd->payRule = &sd->jsonRule_Pay.PayFS();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    if (HasFlag(sd->stageState, SS::Es_BonusGame)) {
        EventBag::Invoke(EnumEvent::EvRg_HideLock);
    } else if (sd->fsMax > 0) {
        FreeSpinLook::PlayAll(FSAnimation, "FS");
    }
    sd->SetFS();
    EventBag::Invoke(EnumEvent::EvGn_Gen);
}

template <class Names>
engine::Routine SpinCycle<Names>::ShowEndedRun(std::function<bool()> gaugeFull) {
    while (gaugeFull && !gaugeFull()) co_await engine::NextFrame{};
    Hub* sd = sData();
    if (!sd) co_return;
    FillResultTexts();
    SetNormalSpinData();
    sd->SetGenData();
    sd->FsResult(true, true);
    EventBag::Invoke(EnumEvent::EvGn_Gen);
}

template <class Names>
void SpinCycle<Names>::BookRunPay() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    Lib::AnalyticsData* an = sd ? EngineBook::Analytics(*sd) : nullptr;
    if (!an || !gd) return;
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel);
    an->fsPayAmount = Lib::UtilMath::Divide(sd->fsTotalMoney, factor, 0);
    an->winCoin_bonus += an->fsPayAmount;
}

template <class Names>
void SpinCycle<Names>::ShowRunResult() {
    StopSound(SpinCycleSound::kBGM_FS);
    FillResultTexts();
    BookRunPay();
    sData()->FsResult(true, true);
}

template <class Names>
engine::Routine SpinCycle<Names>::NormalSpinCor() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    FreeSpinLook::ShowAll(NSObject, true);
    FreeSpinLook::PlayAll(FSAnimation, "NS");
    co_await engine::NextFrame{};
    const float changeTime = Names::FSChangeTime(*sd);
    if constexpr (Names::kWatchNormalSpinChange) gd->UdpCheckExtend(EnumActionState::Engine_NormalSpin, changeTime);
    co_await engine::WaitForSeconds(changeTime);
    gd->UdpCheckFinish(EnumActionState::Engine_NormalSpin);
    if (engine::GameObject* ment = fsMent.get()) ment->SetActive(false);
    FreeSpinLook::ShowAll(FSObject, false);
    sd->displayMent.clear();
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    AfterNormalSpinChange();
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

template <class Names>
void SpinCycle<Names>::Retrigger() {
    StartCoroutine(RetriggerCor());
}

template <class Names>
engine::Routine SpinCycle<Names>::RetriggerCor() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) co_return;
    FreeSpinLook::SetText(spinbarFSText, std::to_string(sd->fsCnt));
    FreeSpinLook::SetText(retriggerAmountText, std::to_string(sd->scatterPayCurrent));
    FreeSpinLook::ShowAll(retriggerObject, true);
    gd->UdpCheckExtend(EnumActionState::Engine_FreeSpin, retriggerTime + 0.5f);
    co_await engine::WaitForSeconds(retriggerTime);
    if (Paused()) co_await WaitPause();
    FreeSpinLook::ShowAll(retriggerObject, false);
    sd->RemoveHitState(HS::Es_BonusHit);
    gd->UdpCheckFinish(EnumActionState::Engine_FreeSpin);
    sd->stageState |= SS::Es_Play;
    // The spin that retriggered had no cycle end: the longer run is kept now, before its next spin.
    FreeSpinLook::SaveRunChange(gd);
    EventBag::Trigger(EnumEvent::EvUI_Spin);
}

template <class Names>
void SpinCycle<Names>::FillResultTexts() {
    Hub* sd = sData();
    const int total = sd->fsTotalMoney;
    // With no multiplier the formula shows the total itself as its base.
    const int base = sd->multiplier == 0 ? total
                                         : Lib::UtilNumber::TruncToInt(static_cast<float>(total) / sd->multiplier);
    FreeSpinLook::SetText(fsAmountResultText, Lib::UtilString::MoneyFormat(sd->fsMax));
    FreeSpinLook::SetText(fsResultMoneyText, Lib::UtilString::MoneyFormat(total));
    // The product is shown only where it reads true as written; a run whose spins were paid under
    // different multipliers has no one base and shows its total alone.
    const double shown = std::round(static_cast<double>(sd->multiplier) * 10) / 10;
    const bool reads = sd->multiplier == 0 || std::llround(static_cast<double>(base) * shown) == total;
    FreeSpinLook::SetText(fsResultFormulaText,
                          reads ? Lib::TextFormat::Format("{0} x {1:N1} = {2}", Lib::UtilString::MoneyFormat(base),
                                                          static_cast<double>(sd->multiplier),
                                                          Lib::UtilString::MoneyFormat(total))
                                : Lib::UtilString::MoneyFormat(total));
}

template <class Names>
engine::Routine SpinCycle<Names>::FSAutoClose() {
    Lib::GlobalData* gd = gData();
    if (!gd) co_return;
    co_await engine::WaitForSeconds(gd->fs.autoCloseTi);
    Hub* sd = sData();
    engine::GameObject* popup = sd ? sd->FSPopup.get() : nullptr;
    if (!popup || !popup->activeSelf() || !gd->fs.autoClose) co_return;
    // The result closes as the player's press of its button closes it: every part bound to the button
    // ends its own share of the run (a wheel whose prize the run was turns on), not the engine alone.
    if (FSResultPopup* result = sd->fsResultPopup.get(); result && result->closeButton) result->ClosePopup();
    if (popup->activeSelf()) CloseFreeSpin(); // a result its button left open
}

} // namespace Tarvo::StageKernel
