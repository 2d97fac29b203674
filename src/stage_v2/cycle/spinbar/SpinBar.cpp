// The engine's own steps of the spin bar over the kernel's: the spin gate, the free-spin count on the
// reels, the restored free spins, the slide back into view and the buttons, the boost multiplier's change.

#include "stage_v2/cycle/spinbar/SpinBar.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/spinbar/SpinBarFrameBets.h"
#include "stage_kernel/spinbar/SpinBarFrameModes.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::SpinBarFrame<Tarvo::StageScene_v2::SpinBarNames>;

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
namespace sb = StageKernel::spinbar;

bool SpinBar::SpinbarActive() {
    const StageSceneData* s = StageSceneData::Instance();
    return s && Lib::UtilEnum::HasState(s->spinbarState, ~SB::Es_Moving);
}

bool SpinBar::Refused() const {
    const StageSceneData& s = sd();
    return StageHas(SS::Es_Bigwin) ||
           (HitHas(HS::Es_BonusHit) && !HasFlag(s.opState, EnumStageOption::Eo_Bonus) &&
            !HasFlag(s.opState, EnumStageOption::Eo_PlotBonus)) ||
           (StageHas(SS::Es_BonusReady) && !HasFlag(s.opState, EnumStageOption::Eo_NoBonusFs)) ||
           StageHas(SS::Es_BonusGame) ||
           (!StageHas(SS::Es_FS) && !(spinButton && spinButton->interactable()) && !HitHas(HS::Es_RespinHit)) ||
           !s.SpinbarActive();
}

bool SpinBar::CountsFreeSpin() const {
    const StageSceneData& s = sd();
    const bool spin3 = s.stateSeams.hasSpin3Respin && s.stateSeams.hasSpin3Respin();
    return !(NextHas(SS::Es_Respin) && !spin3);
}

void SpinBar::ClearFreeSpinMoney() {
    if (!sd().jsonRule_Engine.rule.bonusFS.totalMoney) sb::SetText(freeSpinMoney, "");
}

void SpinBar::FreeSpinCountText() {
    SpinBarFrame::FreeSpinCountText();
    if (respinCount) respinCount->SetText(std::to_string(sd().fsCnt));
}

bool SpinBar::HintBarred() const { return gd().isTutorial; }

void SpinBar::SetBoostShown(bool shown) {
    if (shown) sd().spinbarState |= SB::Es_Boost;
    else sd().spinbarState &= ~SB::Es_Boost;
}

void SpinBar::HubSetBoostCnt() { sd().SetBoostCnt(); }
void SpinBar::HubResetBoost() { sd().ResetBoost(); }
int SpinBar::HubMaxBoostLevel() const { return sd().MaxBoostLevel(); }

void SpinBar::ImportFreeSpin() {
    StageSceneData& s = sd();
    oldFSTotalMoney = s.fsTotalMoney;
    s.displayMent = std::to_string(s.fsCnt);
    EventBag::Invoke(EnumEvent::EvUI_Display);
    if (s.fsCnt > 0) {
        s.spinbarState |= SB::Es_Moving;
        if (engine::Animator* a = BarAnimator()) {
            a->SetBool(sb::kNs, false);
            a->SetTrigger(sb::kNsFs);
        }
    } else if (OwnsBoosts() && boostAni) {
        boostAni->Play("appear");
    }
    if (StageHas(SS::Es_BonusGame) && s.bonusSaveState) {
        // The bar leaves the view for the restored pick game; a bonus that comes back at its wheel keeps
        // it, as the wheel did before the process went.
        const engine::Ref<SpinBar> self(this);
        StartCoroutine([](engine::Ref<SpinBar> bar, engine::Ref<engine::Animator> anim) -> engine::Routine {
            co_await sb::WaitCurrentState(anim);
            if (!bar) co_return;
            bar->sd().spinbarState &= ~SB::Es_Show;
            if (engine::Animator* a = bar->BarAnimator()) a->SetTrigger(sb::kDisappear);
        }(self, engine::Ref<engine::Animator>(BarAnimator())));
    }
}

void SpinBar::EvUI_SpinbarUp() {
    StageSceneData& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Up) || BarHas(SB::Es_Show) || BarHas(SB::Es_Moving)) return;
    engine::Animator* a = sb::Usable(BarAnimator(), sb::kAppear);
    if (!a) return;
    s.spinbarState |= SB::Es_Moving | SB::Es_Show;
    a->SetTrigger(sb::kAppear);
    if (gd().coinAniMoney != 0 || AutoRuns()) return;
    const float length = a->GetNextAnimatorStateInfo(0).length;
    StartCoroutine([](engine::Ref<SpinBar> bar, float seconds) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        if (bar) bar->EvUI_SpinbarOn();
    }(engine::Ref<SpinBar>(this), length));
}

void SpinBar::SetButtons(bool on) {
    sb::SetInteractable(autoButton, on);
    sb::SetInteractable(spinButton, on);
    sb::SetInteractable(boostButton, on);
    sb::SetInteractable(betSelectButton, on);
    sb::SetInteractable(payTableButton, on);
}

void SpinBar::EvUI_SpinbarOn() {
    StageSceneData& s = sd();
    if (StageHas(SS::Es_Spin) || NextHas(SS::Es_FS) || NextHas(SS::Es_Respin) || StageHas(SS::Es_BonusNext) ||
        HitHas(HS::Es_ScatterCurrent))
        return;
    s.enumStageState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    SetButtons(true);
}

void SpinBar::EvUI_SpinbarOff() {
    StageSceneData& s = sd();
    s.enumStageState &= ~SS::Es_Spinbar;
    s.nextState &= ~SS::Es_Spinbar;
    SetButtons(false);
}

void SpinBar::EvUI_ChangeBoMulti() {
    if (boostAni && boostAni->isActiveAndEnabled() && boostAni->HasParameter(changeHash))
        boostAni->SetTrigger(changeHash);
}

void RegisterSpinBar(engine::ComponentRegistry& r) {
    r.Register<SpinBar>("SpinBar", [](engine::ComponentBuilder<SpinBar>& b) {
        StageKernel::RegisterSpinBarFrameFieldsHead(b);
        b.Field("respinCount", &SpinBar::respinCount);
        StageKernel::RegisterSpinBarFrameFieldsTail(b);
    });
}

} // namespace Tarvo::StageScene_v2
