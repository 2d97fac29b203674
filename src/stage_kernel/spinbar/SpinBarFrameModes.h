#pragma once
// The spin bar's auto play, the total-win and free-spin count-ups, the normal and free-spin looks, the
// answers to player level-ups, the slide out of view, and the boost panel. Included once by each engine
// where it makes its bar, after SpinBarFrameBets.h.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"
#include "stage_kernel/spinbar/SpinBarFrameBets.h"

namespace Tarvo::StageKernel {

namespace spinbar {

inline const int kAppear = engine::StringToHash("appear");
inline const int kDisappear = engine::StringToHash("disappear");
inline const int kNsFs = engine::StringToHash("nsfs");
inline const int kNs = engine::StringToHash("ns");

// The bar slides or changes look only with an active animator that knows the parameter.
inline engine::Animator* Usable(engine::Animator* a, int parameter) {
    if (!a || !a->isActiveAndEnabled() || !a->HasParameter(parameter)) return nullptr;
    return a;
}

// Waits one frame and then the length of the animator's state at that point.
inline engine::Routine WaitCurrentState(engine::Ref<engine::Animator> anim) {
    co_await engine::NextFrame{};
    if (anim) co_await engine::WaitForSeconds(anim->GetCurrentAnimatorStateInfo(0).length);
}

// One count-up from 0 to amount over `seconds`, by the frame time `dt` asks for, each amount written as
// `show` makes it; `each` sees the share counted so far (0..1) after each step.
template <class Show, class Dt, class Each>
engine::Routine CountUp(engine::Ref<engine::Text> text, std::int64_t amount, float seconds, Show show, Dt dt,
                        Each each) {
    if (amount <= 0 || seconds <= 0) {
        if (text) text->SetText(show(amount));
        each(1.0);
        co_return;
    }
    double value = 0;
    const double target = static_cast<double>(amount);
    std::optional<std::int64_t> shown; // the text is written again only when the whole amount changes
    for (;;) {
        if (value >= target) {
            if (text) text->SetText(show(amount));
            each(1.0);
            co_return;
        }
        const auto whole = static_cast<std::int64_t>(value);
        if (text && shown != whole) text->SetText(show(whole));
        shown = whole;
        each(value / target);
        co_await engine::NextFrame{};
        value += target * static_cast<double>(dt()) / static_cast<double>(seconds);
    }
}

} // namespace spinbar

// ----- Auto play -----

template <class Names>
void SpinBarFrame<Names>::EvUI_Auto() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_BonusGame) || BarHas(SB::Es_Moving)) return;
    const bool wasOpen = BarHas(SB::Es_AutoSelect);
    CloseSelect();
    if (AutoRuns()) {
        CancelAuto(AutoCancel::Menu);
        return;
    }
    if (wasOpen) return;
    sd().spinbarState |= SB::Es_AutoSelect;
    if (autoMenu) {
        autoMenu->gameObject()->SetActive(true);
        autoMenu->Play("Auto_Appear");
    }
}

template <class Names>
void SpinBarFrame<Names>::AutoSelect(int index) {
    Hub& s = sd();
    if (index < 0 || static_cast<std::size_t>(index) >= autoValue.size()) {
        engine::Log::Error("auto item " + std::to_string(index) + " is outside the auto counts");
        EvUI_AutoClose();
        return;
    }
    const int n = autoValue[static_cast<std::size_t>(index)];
    if (reports().sendAnalytics) reports().sendAnalytics("횟수 선택", "자동", std::to_string(n) + "회");
    s.autoCnt = n;
    s.stageState |= SS::Es_Auto;
    s.nextState |= SS::Es_Auto;
    spinbar::Show(spinButton, false);
    if (!BoostShown()) spinbar::Show(stopButton, true);
    spinbar::SetInteractable(boostButton, false);
    spinbar::SetText(autoText, std::to_string(n));
    spinbar::Enable(auto_spin, false);
    StartCoroutine(AutoSpinStart());
    EvUI_AutoClose();
}

template <class Names>
engine::Routine SpinBarFrame<Names>::AutoSpinStart() {
    if (autoStartWaitTime) co_await *autoStartWaitTime;
    else co_await engine::WaitForSeconds(autoWait);
    co_await Lib::UtilRoutine::WaitPopup();
    if (AutoRuns()) EvUI_Spin();
}

template <class Names>
void SpinBarFrame<Names>::EvUI_AutoClose() {
    sd().spinbarState &= ~SB::Es_AutoSelect;
    if (autoMenu && autoMenu->gameObject()->activeSelf()) {
        autoMenu->Play("Auto_AppearRev");
        StartCoroutine(DisableObject(engine::Ref<engine::GameObject>(autoMenu->gameObject()),
                                     autoMenu->GetCurrentAnimatorStateInfo(0).length));
    }
}

template <class Names>
void SpinBarFrame<Names>::EvPlay_AutoOff() {
    Hub& s = sd();
    if (!AutoRuns()) return;
    s.stageState &= ~SS::Es_Auto;
    s.nextState &= ~SS::Es_Auto;
    s.autoCnt = 0;
    if (StageHas(SS::Es_FS)) return;
    CancelAuto(AutoCancel::Menu);
}

// ----- Total win and free-spin wins -----

template <class Names>
void SpinBarFrame<Names>::EvUI_TotalWin() {
    const Hub& s = sd();
    const bool fs = StageHas(SS::Es_FS), bonus = StageHas(SS::Es_BonusGame);
    std::int64_t amount = gd().lastWin;
    if (fs && !bonus) amount = s.fsMoney;
    if (!fs && !bonus && Lib::UtilEnum::HasState(s.preState, SS::Es_FS)) {
        // The spin that ended the free spins shows their total at once.
        spinbar::SetText(totalWin, Label(static_cast<std::int64_t>(s.fsTotalMoney)));
        return;
    }
    const float seconds = TotalWinDuration(static_cast<double>(amount), static_cast<double>(s.betMoney),
                                           gd().payBigWinRate, gd().payMegaWinRate);
    if (fs && bonus) StartCoroutine(CoCoinChangeFSBonus(amount, seconds));
    else if (fs) StartCoroutine(CoCoinChangeFS(amount, seconds));
    else StartCoroutine(CoCoinChange(amount, seconds));
}

template <class Names>
engine::Routine SpinBarFrame<Names>::CoCoinChange(std::int64_t amount, float seconds) {
    return spinbar::CountUp(
        totalWin, amount, seconds, [](std::int64_t v) { return Label(v); }, [] { return engine::Time::deltaTime(); },
        [](double) {});
}

template <class Names>
engine::Routine SpinBarFrame<Names>::CoCoinChangeFS(std::int64_t amount, float seconds) {
    const std::int64_t from = oldFSTotalMoney;
    const engine::Ref<SpinBarFrame> self(this);
    return spinbar::CountUp(
        freeSpinMoney, amount, seconds, [](std::int64_t v) { return Label(v); },
        [] { return engine::Time::smoothDeltaTime(); },
        [self, from](double share) {
            if (!self) return;
            SpinBarFrame& bar = *self.get();
            const auto to = static_cast<std::int64_t>(bar.sd().fsTotalMoney);
            if (share >= 1.0) {
                spinbar::SetText(bar.freeSpinTotalMoney, SpinBarFrame::Label(to));
                bar.oldFSTotalMoney = to;
                return;
            }
            const double v = static_cast<double>(from) + static_cast<double>(to - from) * share;
            spinbar::SetText(bar.freeSpinTotalMoney, SpinBarFrame::Label(static_cast<std::int64_t>(v)));
        });
}

template <class Names>
engine::Routine SpinBarFrame<Names>::CoCoinChangeFSBonus(std::int64_t amount, float seconds) {
    return spinbar::CountUp(
        freeSpinMoney, amount, seconds, [](std::int64_t v) { return Label(v); },
        [] { return engine::Time::deltaTime(); }, [](double) {});
}

template <class Names>
void SpinBarFrame<Names>::EvUI_FreeSpinMoney() {
    if (!StageHas(SS::Es_FS)) return;
    spinbar::SetText(freeSpinMoney, Label(static_cast<std::int64_t>(sd().fsMoney)));
    spinbar::SetText(freeSpinTotalMoney, Label(static_cast<std::int64_t>(sd().fsTotalMoney)));
}

// ----- Normal and free-spin looks -----

template <class Names>
void SpinBarFrame<Names>::EvPlay_ChangeNS() {
    Hub& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Ns)) return;
    s.spinbarState |= SB::Es_Moving;
    s.spinbarState &= ~SB::Es_Fs;
    if (engine::Animator* a = BarAnimator()) {
        a->SetBool(spinbar::kNs, true);
        a->SetTrigger(spinbar::kNsFs);
    }
}

template <class Names>
void SpinBarFrame<Names>::ChangeNSAction() {
    SetNsButton();
    const auto level = static_cast<std::size_t>(std::max(sd().betLevel, 0));
    if (level < betValue.size()) spinbar::SetText(totalBet, Label(betValue[level]));
    spinbar::SetText(totalWin, "");
    if (HitHas(HS::Es_BonusHit)) StartCoroutine(NSNextAction());
}

template <class Names>
void SpinBarFrame<Names>::SetNsButton() {
    const bool bonusHit = HitHas(HS::Es_BonusHit);
    const bool boostShown = BoostShown();
    if (!bonusHit) spinbar::SetInteractable(autoButton, true);
    spinbar::Enable(auto_auto, true);
    spinbar::Enable(auto_spin, true);
    spinbar::SetText(freeSpinCount, "");
    if (AutoRuns()) {
        spinbar::Show(spinButton, false);
        if (boostShown && boostAni) boostAni->Play("ns");
        else if (!boostShown) spinbar::Show(stopButton, true);
        spinbar::SetText(autoText, std::to_string(sd().autoCnt));
        spinbar::Enable(auto_spin, false);
    } else {
        spinbar::Enable(auto_spin, true);
        if (boostShown) {
            if (boostAni) boostAni->Play("ns");
            if (!bonusHit) {
                spinbar::SetInteractable(boostButton, true);
                spinbar::SetInteractable(spinButton, true);
            }
        } else if (!bonusHit) {
            spinbar::SetInteractable(spinButton, true);
        }
        spinbar::Show(spinButton, true);
        spinbar::Show(stopButton, false);
    }
    spinbar::Show(freespinButton, false);
}

template <class Names>
engine::Routine SpinBarFrame<Names>::NSNextAction() {
    co_await spinbar::WaitCurrentState(engine::Ref<engine::Animator>(BarAnimator()));
    if (sd().gameId != 500) Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
}

template <class Names>
void SpinBarFrame<Names>::EvPlay_ChangeFS() {
    Hub& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Fs)) return;
    ResetFreeSpinTotals();
    CloseSelect();
    s.spinbarState |= SB::Es_Moving | SB::Es_Fs;
    if (engine::Animator* a = BarAnimator()) {
        a->SetBool(spinbar::kNs, false);
        a->SetTrigger(spinbar::kNsFs);
    }
    s.displayMent = std::to_string(s.fsCnt);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Display);
}

template <class Names>
void SpinBarFrame<Names>::ChangeFSAction() {
    spinbar::SetInteractable(autoButton, false);
    spinbar::Enable(auto_auto, false);
    spinbar::Show(spinButton, false);
    spinbar::Show(stopButton, false);
    spinbar::Show(freespinButton, true);
    if (BoostShown() && boostAni) boostAni->Play("nsfs");
    if (!AutoRuns()) spinbar::Enable(auto_spin, false);
    FreeSpinTexts();
    spinbar::SetText(freeSpinMoney, "");
}

template <class Names>
void SpinBarFrame<Names>::FreeSpinCountText() {
    spinbar::SetText(freeSpinCount, std::to_string(sd().fsCnt) + "/" + std::to_string(sd().fsMax));
}

template <class Names>
void SpinBarFrame<Names>::FreeSpinTexts() {
    FreeSpinCountText();
    spinbar::SetText(freeSpinTotalMoney, Label(static_cast<std::int64_t>(sd().fsTotalMoney)));
}

template <class Names>
void SpinBarFrame<Names>::EvPlay_ChangeRetrigger() {
    FreeSpinTexts();
    spinbar::SetText(freeSpinMoney, "");
    sd().displayMent = std::to_string(sd().fsCnt);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Display);
}

// ----- Player level-ups -----

template <class Names>
void SpinBarFrame<Names>::LevelUp() {
    if (sd().winLevel != Lib::EnumWinLevel::Normal) {
        Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
        return;
    }
    if (gd().usr.uInfo.lev <= gd().tutorial.levUpActionLev) {
        levelupCoroutine = StartCoroutine(LevelUpAct(0));
    } else {
        SetBetValue();
        Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
    }
}

template <class Names>
void SpinBarFrame<Names>::LevelUpAfterBigwin() {
    if (gd().usr.uInfo.lev > gd().tutorial.levUpActionLev) {
        SetBetValue();
        Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
    } else {
        levelupCoroutine = StartCoroutine(LevelUpAct(0));
    }
}

// ----- The slide out of view -----

template <class Names>
void SpinBarFrame<Names>::EvUI_SpinbarDown() {
    Hub& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Down) || !BarHas(SB::Es_Show) || BarHas(SB::Es_Moving)) return;
    engine::Animator* a = spinbar::Usable(BarAnimator(), spinbar::kDisappear);
    if (!a) return;
    s.spinbarState |= SB::Es_Moving;
    CloseSelect();
    s.spinbarState &= ~SB::Es_Show;
    a->SetTrigger(spinbar::kDisappear);
    spinbar::SetText(totalWin, "");
}

template <class Names>
void SpinBarFrame<Names>::SpinBarMoveFinished() {
    sd().spinbarState &= ~SB::Es_Moving;
}

// ----- Boosts -----

template <class Names>
void SpinBarFrame<Names>::InitBoost() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    if (boostAni && OwnsBoosts()) {
        if (boostCount) boostCount->SetText(std::to_string(g.usr.uExt.boCnt));
        if (boMultiText) boMultiText->SetText(MultiText(s.boMulti));
        SetBoostShown(true);
        if (!StageHas(SS::Es_FS)) boostAni->Play("appear");
    }
    if (!StageHas(SS::Es_Spin)) Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_Gen);
}

template <class Names>
void SpinBarFrame<Names>::EndBoost() {
    if (BoostShown()) {
        if (AutoRuns()) spinbar::Show(stopButton, true);
        else spinbar::Show(spinButton, true);
        if (boostAni) boostAni->Play("disappear");
    }
    SetBoostShown(false);
    HubResetBoost();
    if (!StageHas(SS::Es_Spin)) Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_Gen);
    if (reports().sendBoUdpAnalytics) reports().sendBoUdpAnalytics();
}

template <class Names>
void SpinBarFrame<Names>::CheckBoost() {
    if (!boostAni) return;
    const bool shown = BoostShown();
    if (OwnsBoosts() && !shown) InitBoost();
    else if (!OwnsBoosts() && shown) EndBoost();
    else if (OwnsBoosts() && boostCount) boostCount->SetText(std::to_string(gd().usr.uExt.boCnt));
}

template <class Names>
void SpinBarFrame<Names>::DecreaseBoost() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    const int owned = g.usr.uExt.boCnt;
    if (owned >= 1) {
        Lib::SendAct(g, Lib::kActBoostSpin);
        const int used = spinbar::UseBoCnt(g.boost.useBoCnt, s.stageClassLevel, s.betLevel);
        if (boostCount) boostCount->SetText(std::to_string(std::max(0, owned - used)));
        return;
    }
    const int before = g.usr.uInfo.boPoint;
    if (g.usr.uLoc.boPointFirst >= 1) g.usr.uLoc.boPointFirst -= g.currentBoostRate;
    g.usr.uInfo.boPoint -= g.currentBoostRate;

    const int threshold = s.levFirst ? s.nextBoPoint
                                     : spinbar::BoostThreshold(g.boostPoint, HubMaxBoostLevel(), s.lookupIdx);
    // Points that were already spent before this spin never end a boost run again.
    if (before >= 1 && g.usr.uInfo.boPoint < threshold) {
        if (reports().checkBoostAnalytics) reports().checkBoostAnalytics();
        s.totalNSSpin = 0;
        s.totalHit = 0;
        s.totalWinCoin = 0;
        s.totalUsed = 0;
        s.currentCHitCount = 0;
    }
    if (boostCount) boostCount->SetText(std::to_string(g.usr.uExt.boCnt));
}

template <class Names>
void SpinBarFrame<Names>::BoostStepOfChangeBet() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    HubSetBoostCnt();
    if (BoostShown()) {
        if (!OwnsBoosts()) {
            EndBoost();
            Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_BoostChange);
        } else {
            s.boMulti = BoostMultiOf(g.selectRClass);
        }
    } else if (OwnsBoosts()) {
        InitBoost();
        Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_BoostChange);
        if (!StageHas(SS::Es_BonusGame) && !StageHas(SS::Es_FS)) Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_BoostNoti);
    }
}

template <class Names>
void SpinBarFrame<Names>::ChangeMultiAnimEvent() {
    if (boMultiText) boMultiText->SetText(MultiText(sd().boMulti));
}

} // namespace Tarvo::StageKernel
