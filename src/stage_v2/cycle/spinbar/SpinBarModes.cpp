// Auto play, the total-win and free-spin count-ups, the normal and free-spin looks, the answers to
// player level-ups, and the slides out of view and back.

#include <algorithm>
#include <optional>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/cycle/spinbar/SpinBarWidgets.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using HS = EnumStageHitState;
using SA = EnumSpinbarAction;

namespace {

using spinbar_widgets::SetInteractable;
using spinbar_widgets::SetText;
using spinbar_widgets::Show;
// An image the scene leaves out is skipped, as the shared widget helpers do for texts and buttons.
void Enable(const engine::Ref<engine::Image>& i, bool on) {
    if (i) i->SetEnabled(on);
}
std::string Money(std::int64_t v) { return Lib::UtilString::MoneyFormat(v); }

// The parameter names are hashed once at load, so the slides and look changes below pass plain
// ints to the animator.
const int kAppear = engine::StringToHash("appear");
const int kDisappear = engine::StringToHash("disappear");
const int kNsFs = engine::StringToHash("nsfs");
const int kNs = engine::StringToHash("ns");

// The bar slides or changes look only with an active animator that knows the parameter.
engine::Animator* Usable(engine::Animator* a, int parameter) {
    // HasParameter is asked last, and only of an animator that is present and active. The slides
    // call this before they touch any flag, so a refusal leaves the bar's state as it was.
    if (!a || !a->isActiveAndEnabled() || !a->HasParameter(parameter)) return nullptr;
    return a;
}

// Waits one frame and then the length of the animator's state at that point.
engine::Routine WaitCurrentState(engine::Ref<engine::Animator> anim) {
    co_await engine::NextFrame{};
    // The animator may have gone during the frame's wait, so the reference is tested again before
    // its state is read.
    if (anim) co_await engine::WaitForSeconds(anim->GetCurrentAnimatorStateInfo(0).length);
}

} // namespace

// Both limits are exclusive below and inclusive above. With a bet of 100, a bigRate of 10 and a
// megaRate of 25, a win of 999 counts for 1.0 second, 1000 for 1.5 and 2500 for 2.0.
float SpinBar::TotalWinDuration(double amount, double bet, float bigRate, float megaRate) {
    if (amount < bet * static_cast<double>(bigRate)) return 1.0f;
    if (amount < bet * static_cast<double>(megaRate)) return 1.5f;
    return 2.0f;
}

// ----- Auto play -----

void SpinBar::EvUI_Auto() {
    // The close event goes out before the checks, so it is sent even when the press is then
    // refused.
    EventBag::Trigger(EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_BonusGame) || BarHas(SB::Es_Moving)) return;
    // Read before CloseSelect, so that a press while the menu is open only closes it and does not
    // open it again further down.
    const bool wasOpen = BarHas(SB::Es_AutoSelect);
    CloseSelect();
    // A press during auto play stops it and opens no menu.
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

void SpinBar::AutoSelect(int index) {
    StageSceneData& s = sd();
    // The index comes from the menu item and must lie within autoValue. One outside it is logged,
    // and the menu is closed without starting auto play.
    if (index < 0 || static_cast<std::size_t>(index) >= autoValue.size()) {
        engine::Log::Error("auto item " + std::to_string(index) + " is outside the auto counts");
        EvUI_AutoClose();
        return;
    }
    const int n = autoValue[static_cast<std::size_t>(index)];
    if (reports().sendAnalytics) reports().sendAnalytics("횟수 선택", "자동", std::to_string(n) + "회");
    s.autoCnt = n;
    // Auto goes into the current and the next stage state together; EvPlay_AutoOff takes it out of
    // both in the same way.
    s.enumStageState |= SS::Es_Auto;
    s.nextState |= SS::Es_Auto;
    Show(spinButton, false);
    // With the boost showing, the stop button stays hidden, the same choice SetNsButton makes when
    // it rebuilds the bar during auto play.
    if (!BarHas(SB::Es_Boost)) Show(stopButton, true);
    SetInteractable(boostButton, false);
    SetText(autoText, std::to_string(n));
    Enable(auto_spin, false);
    // The first spin does not start here: the routine waits first, which leaves time for the menu
    // to close.
    StartCoroutine(AutoSpinStart());
    EvUI_AutoClose();
}

engine::Routine SpinBar::AutoSpinStart() {
    // The scene may set its own wait object; without one the plain autoWait seconds are used.
    if (autoStartWaitTime) co_await *autoStartWaitTime;
    else co_await engine::WaitForSeconds(autoWait);
    co_await Lib::UtilRoutine::WaitPopup();
    // Auto play can be cancelled during the start delay or while a popup is open, so it is checked
    // again before the spin. Without this a cancelled run would still spin once.
    if (AutoRuns()) EvUI_Spin();
}

void SpinBar::EvUI_AutoClose() {
    // The flag goes at once, even when there is no menu object to animate, so the next press of
    // the auto button opens the menu again.
    sd().spinbarState &= ~SB::Es_AutoSelect;
    if (autoMenu && autoMenu->gameObject()->activeSelf()) {
        autoMenu->Play("Auto_AppearRev");
        // The menu object is switched off by a delayed routine, because doing it now would cut off
        // the closing animation.
        StartCoroutine(DisableObject(engine::Ref<engine::GameObject>(autoMenu->gameObject()),
                                     autoMenu->GetCurrentAnimatorStateInfo(0).length));
    }
}

void SpinBar::EvPlay_AutoOff() {
    StageSceneData& s = sd();
    if (!AutoRuns()) return;
    s.enumStageState &= ~SS::Es_Auto;
    s.nextState &= ~SS::Es_Auto;
    s.autoCnt = 0;
    // In free spins only the flags and the count are cleared and CancelAuto is not called.
    // SetNsButton later reads AutoRuns and picks the buttons for the normal look.
    if (StageHas(SS::Es_FS)) return;
    CancelAuto(AutoCancel::Menu);
}

// ----- Total win and free-spin wins -----

void SpinBar::EvUI_TotalWin() {
    const StageSceneData& s = sd();
    const bool fs = StageHas(SS::Es_FS), bonus = StageHas(SS::Es_BonusGame);
    // lastWin serves normal spins and bonus games, also a bonus inside free spins. Only a plain
    // free spin counts up its own fsMoney instead.
    std::int64_t amount = gd().lastWin;
    if (fs && !bonus) amount = s.fsMoney;
    // preState still holds the free-spin flag while the current state no longer does, which marks
    // the step out of the free spins.
    if (!fs && !bonus && Lib::UtilEnum::HasState(s.preState, SS::Es_FS)) {
        // The spin that ended the free spins shows their total at once.
        SetText(totalWin, Money(s.fsTotalMoney));
        return;
    }
    // The length of the count depends on the win measured in bets, so the same amount counts
    // longer at a small bet than at a large one.
    const float seconds = TotalWinDuration(static_cast<double>(amount), static_cast<double>(s.betMoney),
                                           gd().payBigWinRate, gd().payMegaWinRate);
    // The pair of flags is tested before the single one; in the other order a bonus inside free
    // spins would also move the free-spin total.
    if (fs && bonus) StartCoroutine(CoCoinChangeFSBonus(amount, seconds));
    else if (fs) StartCoroutine(CoCoinChangeFS(amount, seconds));
    else StartCoroutine(CoCoinChange(amount, seconds));
}

namespace {
// One count-up from 0 to amount over `seconds`, by the frame time `dt` asks for; `each` sees the share
// counted so far (0..1) after each step.
template <class Dt, class Each>
engine::Routine CountUp(engine::Ref<engine::Text> text, std::int64_t amount, float seconds, Dt dt, Each each) {
    // Nothing to count or no time to count in: the amount is written at once and the share
    // reported as complete. This also keeps zero out of the two divisions below.
    if (amount <= 0 || seconds <= 0) {
        if (text) text->SetText(Money(amount));
        each(1.0);
        co_return;
    }
    // The value stays a double so that small steps add up. A win of 3 over many frames would never
    // move if each step were cut to a whole number.
    double value = 0;
    const double target = static_cast<double>(amount);
    std::optional<std::int64_t> shown; // the text is written again only when the whole amount changes
    for (;;) {
        // A long frame can carry the value past the target, so the end writes the exact amount and
        // a share of exactly 1. An amount of 1000 over 2 seconds with frames of 0.5 shows 0, 250,
        // 500, 750 and then 1000.
        if (value >= target) {
            if (text) text->SetText(Money(amount));
            each(1.0);
            co_return;
        }
        const auto whole = static_cast<std::int64_t>(value);
        if (text && shown != whole) text->SetText(Money(whole));
        shown = whole;
        each(value / target);
        co_await engine::NextFrame{};
        // The step is taken after the wait, so it uses the time of the frame that has just begun.
        // The rate is the target divided by the seconds, whatever the frame rate.
        value += target * static_cast<double>(dt()) / static_cast<double>(seconds);
    }
}
} // namespace

// Not a coroutine itself: it returns the routine that CountUp makes, and the caller has to start
// it. The share is ignored, as only one text moves.
engine::Routine SpinBar::CoCoinChange(std::int64_t amount, float seconds) {
    return CountUp(
        totalWin, amount, seconds, [] { return engine::Time::deltaTime(); }, [](double) {});
}

// Two texts move together: CountUp writes this spin's win from 0, and the callback moves the
// running total from its last settled value to the new one. With an old total of 5000 and a new
// one of 8000, half the share shows 6500.
engine::Routine SpinBar::CoCoinChangeFS(std::int64_t amount, float seconds) {
    const std::int64_t from = oldFSTotalMoney;
    const engine::Ref<SpinBar> self(this);
    return CountUp(
        freeSpinMoney, amount, seconds, [] { return engine::Time::smoothDeltaTime(); },
        [self, from](double share) {
            // The callback runs over many frames and holds only a reference to the bar, so it
            // checks that the bar still exists.
            if (!self) return;
            SpinBar& bar = *self.get();
            const std::int64_t to = bar.sd().fsTotalMoney;
            // oldFSTotalMoney moves on only when the count completes. A count that is cut short
            // leaves it, and the next one starts from the old total again.
            if (share >= 1.0) {
                SetText(bar.freeSpinTotalMoney, Money(to));
                bar.oldFSTotalMoney = to;
                return;
            }
            const double v = static_cast<double>(from) + static_cast<double>(to - from) * share;
            SetText(bar.freeSpinTotalMoney, Money(static_cast<std::int64_t>(v)));
        });
}

// Only the win text counts here; the free-spin total and oldFSTotalMoney are left alone.
engine::Routine SpinBar::CoCoinChangeFSBonus(std::int64_t amount, float seconds) {
    return CountUp(
        freeSpinMoney, amount, seconds, [] { return engine::Time::deltaTime(); }, [](double) {});
}

// Writes both amounts directly, without a count-up and without moving oldFSTotalMoney.
void SpinBar::EvUI_FreeSpinMoney() {
    if (!StageHas(SS::Es_FS)) return;
    SetText(freeSpinMoney, Money(sd().fsMoney));
    SetText(freeSpinTotalMoney, Money(sd().fsTotalMoney));
}

// ----- Normal and free-spin looks -----

void SpinBar::EvPlay_ChangeNS() {
    StageSceneData& s = sd();
    // The state record may refuse the change, and then neither flags nor animator are touched.
    if (!s.CheckSpinbarAction(SA::Es_Ns)) return;
    // Moving blocks the slides and the auto menu until SpinBarMoveFinished clears it.
    s.spinbarState |= SB::Es_Moving;
    s.spinbarState &= ~SB::Es_Fs;
    if (engine::Animator* a = BarAnimator()) {
        // The bool names the look to go to and the trigger starts the change, so the bool is set
        // first. EvPlay_ChangeFS uses the same trigger with the bool false.
        a->SetBool(kNs, true);
        a->SetTrigger(kNsFs);
    }
}

void SpinBar::ChangeNSAction() {
    SetNsButton();
    // A negative bet level is read as 0, which also keeps the cast to an unsigned index from
    // wrapping. A level past the end of betValue leaves the bet text as it stands.
    const auto level = static_cast<std::size_t>(std::max(sd().betLevel, 0));
    if (level < betValue.size()) SetText(totalBet, Money(Lib::UtilNumber::TruncToLong(betValue[level])));
    SetText(totalWin, "");
    // After a bonus hit the stage moves on from here, once the bar's animation has run.
    if (HitHas(HS::Es_BonusHit)) StartCoroutine(NSNextAction());
}

// Rebuilds the buttons from three facts: a bonus hit, the boost and auto play. A bonus hit does
// not change which buttons show, but none of them is made pressable, so no spin can be started
// ahead of the bonus.
void SpinBar::SetNsButton() {
    const bool bonusHit = HitHas(HS::Es_BonusHit);
    const bool boostShown = BarHas(SB::Es_Boost);
    if (!bonusHit) SetInteractable(autoButton, true);
    Enable(auto_auto, true);
    Enable(auto_spin, true);
    SetText(freeSpinCount, "");
    // In auto play the spin button gives way to the stop button, or to the boost's own animation
    // when the boost shows, and the remaining count is written.
    if (AutoRuns()) {
        Show(spinButton, false);
        if (boostShown && boostAni) boostAni->Play("ns");
        else if (!boostShown) Show(stopButton, true);
        SetText(autoText, std::to_string(sd().autoCnt));
        Enable(auto_spin, false);
    } else {
        Enable(auto_spin, true);
        if (boostShown) {
            if (boostAni) boostAni->Play("ns");
            if (!bonusHit) {
                SetInteractable(boostButton, true);
                SetInteractable(spinButton, true);
            }
        } else if (!bonusHit) {
            SetInteractable(spinButton, true);
        }
        Show(spinButton, true);
        Show(stopButton, false);
    }
    Show(freespinButton, false);
}

engine::Routine SpinBar::NSNextAction() {
    co_await WaitCurrentState(engine::Ref<engine::Animator>(BarAnimator()));
    // For game 500 the wait ends without the event.
    if (sd().gameId != 500) EventBag::Trigger(EnumEvent::EvNg_Action);
}

void SpinBar::EvPlay_ChangeFS() {
    StageSceneData& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Fs)) return;
    // A fresh set of free spins counts its total up from 0. ImportFreeSpin sets the restored total
    // here instead.
    oldFSTotalMoney = 0;
    CloseSelect();
    s.spinbarState |= SB::Es_Moving | SB::Es_Fs;
    if (engine::Animator* a = BarAnimator()) {
        a->SetBool(kNs, false);
        a->SetTrigger(kNsFs);
    }
    // The count is stored before the display event goes out, since the event itself carries no
    // text.
    s.displayMent = std::to_string(s.fsCnt);
    EventBag::Invoke(EnumEvent::EvUI_Display);
}

// Mirror of SetNsButton for free spins: auto, spin and stop give way to the free-spin button. The
// win text is emptied because no free spin has paid yet, while the total is written from the stage
// data.
void SpinBar::ChangeFSAction() {
    SetInteractable(autoButton, false);
    Enable(auto_auto, false);
    Show(spinButton, false);
    Show(stopButton, false);
    Show(freespinButton, true);
    if (BarHas(SB::Es_Boost) && boostAni) boostAni->Play("nsfs");
    if (!AutoRuns()) Enable(auto_spin, false);
    FreeSpinTexts();
    SetText(freeSpinMoney, "");
}

// With fsCnt 3 and fsMax 10 the count reads 3/10, while the respin text, where the scene has one,
// shows just 3.
void SpinBar::FreeSpinTexts() {
    const StageSceneData& s = sd();
    SetText(freeSpinCount, std::to_string(s.fsCnt) + "/" + std::to_string(s.fsMax));
    if (respinCount) respinCount->SetText(std::to_string(s.fsCnt));
    SetText(freeSpinTotalMoney, Money(s.fsTotalMoney));
}

// More free spins were won during free spins. The look is already right, so only the texts change:
// no trigger is set and the bar is not marked as moving.
void SpinBar::EvPlay_ChangeRetrigger() {
    FreeSpinTexts();
    SetText(freeSpinMoney, "");
    sd().displayMent = std::to_string(sd().fsCnt);
    EventBag::Invoke(EnumEvent::EvUI_Display);
}

void SpinBar::ImportFreeSpin() {
    StageSceneData& s = sd();
    // The restored total is taken as already shown. If it is 5000 and the next win makes it 5600,
    // the count runs from 5000 and not from 0.
    oldFSTotalMoney = s.fsTotalMoney;
    s.displayMent = std::to_string(s.fsCnt);
    EventBag::Invoke(EnumEvent::EvUI_Display);
    // The bar changes to the free-spin look only when spins are left. With none left it stays in
    // the normal look, and the boost appears if the bar owns one.
    if (s.fsCnt > 0) {
        s.spinbarState |= SB::Es_Moving;
        if (engine::Animator* a = BarAnimator()) {
            a->SetBool(kNs, false);
            a->SetTrigger(kNsFs);
        }
    } else if (OwnsBoosts() && boostAni) {
        boostAni->Play("appear");
    }
    if (StageHas(SS::Es_BonusGame) && s.bonusSaveState) {
        // The bar leaves the view for the restored pick game; a bonus that comes back at its wheel keeps
        // it, as the wheel did before the process went.
        const engine::Ref<SpinBar> self(this);
        // The bar and the animator are passed as parameters and not captured. A coroutine copies
        // its parameters into its own frame, while the captures of this temporary lambda would be
        // gone at the first resume.
        StartCoroutine([](engine::Ref<SpinBar> bar, engine::Ref<engine::Animator> anim) -> engine::Routine {
            co_await WaitCurrentState(anim);
            if (!bar) co_return;
            // Show has to be cleared with the slide, because EvUI_SpinbarUp refuses to bring back
            // a bar still marked as shown.
            bar->sd().spinbarState &= ~SB::Es_Show;
            if (engine::Animator* a = bar->BarAnimator()) a->SetTrigger(kDisappear);
        }(self, engine::Ref<engine::Animator>(BarAnimator())));
    }
}

// ----- Player level-ups -----

void SpinBar::LevelUp() {
    // After any win level but Normal the stage goes on at once, with neither the level-up routine
    // nor new bet values.
    if (sd().winLevel != EnumWinLevel::Normal) {
        EventBag::Trigger(EnumEvent::EvNg_Action);
        return;
    }
    // The level limit is inclusive: with levUpActionLev 10, level 10 still runs the routine, while
    // level 11 only refreshes the bets and lets the stage go on. The routine's handle is kept in
    // levelupCoroutine.
    if (gd().usr.uInfo.lev <= gd().tutorial.levUpActionLev) {
        levelupCoroutine = StartCoroutine(LevelUpAct(0));
    } else {
        SetBetValue();
        EventBag::Trigger(EnumEvent::EvNg_Action);
    }
}

// The same choice as in LevelUp but without the win-level test, which would turn the level-up away
// again after a big win.
void SpinBar::LevelUpAfterBigwin() {
    if (gd().usr.uInfo.lev > gd().tutorial.levUpActionLev) {
        SetBetValue();
        EventBag::Trigger(EnumEvent::EvNg_Action);
    } else {
        levelupCoroutine = StartCoroutine(LevelUpAct(0));
    }
}

// ----- Slides and the bar's buttons -----

void SpinBar::EvUI_SpinbarUp() {
    StageSceneData& s = sd();
    // A bar already shown or still moving ignores the request, so a repeated event cannot set the
    // trigger twice.
    if (!s.CheckSpinbarAction(SA::Es_Up) || BarHas(SB::Es_Show) || BarHas(SB::Es_Moving)) return;
    // The animator is checked before the flags are set. Otherwise Moving would be set with no
    // animation to end it.
    engine::Animator* a = Usable(BarAnimator(), kAppear);
    if (!a) return;
    s.spinbarState |= SB::Es_Moving | SB::Es_Show;
    a->SetTrigger(kAppear);
    // While coin money is still to be animated, or in auto play, the buttons are not switched on
    // from here.
    if (gd().coinAniMoney != 0 || AutoRuns()) return;
    const float length = a->GetNextAnimatorStateInfo(0).length;
    // EvUI_SpinbarOn tests the stage again after the wait, so a spin begun during the slide keeps
    // the buttons off. The bar is a parameter for the same reason as in ImportFreeSpin.
    StartCoroutine([](engine::Ref<SpinBar> bar, float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        if (bar) bar->EvUI_SpinbarOn();
    }(engine::Ref<SpinBar>(this), length));
}

void SpinBar::EvUI_SpinbarDown() {
    StageSceneData& s = sd();
    // The reverse of the test in EvUI_SpinbarUp: only a bar that is shown and at rest can slide
    // away.
    if (!s.CheckSpinbarAction(SA::Es_Down) || !BarHas(SB::Es_Show) || BarHas(SB::Es_Moving)) return;
    engine::Animator* a = Usable(BarAnimator(), kDisappear);
    if (!a) return;
    s.spinbarState |= SB::Es_Moving;
    CloseSelect();
    s.spinbarState &= ~SB::Es_Show;
    a->SetTrigger(kDisappear);
    SetText(totalWin, "");
}

// The end of any slide or look change. Until it runs, both slides and the auto button are refused.
void SpinBar::SpinBarMoveFinished() { sd().spinbarState &= ~SB::Es_Moving; }

// The stop and free-spin buttons are not part of the set; their visibility follows the look and
// auto play.
void SpinBar::SetButtons(bool on) {
    SetInteractable(autoButton, on);
    SetInteractable(spinButton, on);
    SetInteractable(boostButton, on);
    SetInteractable(betSelectButton, on);
    SetInteractable(payTableButton, on);
}

void SpinBar::EvUI_SpinbarOn() {
    StageSceneData& s = sd();
    // The request is dropped while a spin runs, when free spins or a respin come next, or when a
    // bonus or a scatter is pending. In these cases both the flag and the buttons stay as they
    // are.
    if (StageHas(SS::Es_Spin) || NextHas(SS::Es_FS) || NextHas(SS::Es_Respin) || StageHas(SS::Es_BonusNext) ||
        HitHas(HS::Es_ScatterCurrent))
        return;
    s.enumStageState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    SetButtons(true);
}

// Unlike switching on, this has no conditions, so the bar can be locked in any state.
void SpinBar::EvUI_SpinbarOff() {
    StageSceneData& s = sd();
    s.enumStageState &= ~SS::Es_Spinbar;
    s.nextState &= ~SS::Es_Spinbar;
    SetButtons(false);
}

} // namespace Tarvo::StageScene_v2
