// The engine's own steps of the spin bar over the kernel's: the spin gate, the restored free spins, the
// slide back into view and the buttons, the boost panel's flag, and the hub's boost steps.

#include "stage_v1/cycle/spinbar/SpinBarNew.h"

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/spinbar/SpinBarFrameBets.h"
#include "stage_kernel/spinbar/SpinBarFrameModes.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::SpinBarFrame<Tarvo::StageScene::SpinBar::SpinBarNames>;

namespace Tarvo::StageScene::SpinBar {

using Lib::EnumEvent;
using Lib::EventBag;
namespace sb = StageKernel::spinbar;

namespace {
const int kBonus = engine::StringToHash("bonus");
} // namespace

bool SpinBarNew::SpinbarActive() {
    const StageSceneData* s = StageSceneData::Instance();
    return s && s->SpinbarActive();
}

void SpinBarNew::Awake() {
    SpinBarFrame::Awake();
    EventBag::AddListening(EnumEvent::EvUI_SpinbarMove, this, &SpinBarNew::EvUI_SpinbarMove);
    // The pay-table button's own handler is the only one of its event.
    EventBag::AddListeningEx(EnumEvent::EvUI_Info, static_cast<SpinBarFrame*>(this), &SpinBarFrame::EvUI_Info);
}

bool SpinBarNew::Refused() const {
    const StageSceneData& s = sd();
    // A bonus the engine must start first holds every spin.
    const bool bonusPending = !HasFlag(s.opState, EnumStageOption::Eo_Bonus) && HitHas(HS::Es_BonusHit) &&
                              !HasFlag(s.opState, EnumStageOption::Eo_PlotBonus);
    return StageHas(SS::Es_Bigwin) || bonusPending ||
           (!StageHas(SS::Es_FS) && !(spinButton && spinButton->interactable()) && !HitHas(HS::Es_RespinHit)) ||
           !BarHas(SB::Es_Show);
}

bool SpinBarNew::CountsFreeSpin() const { return !NextHas(SS::Es_Respin); }

void SpinBarNew::RaiseFreeSpin() {
    // The spin begins a frame later: until then it has been asked for.
    freeSpinAskedFrame_ = engine::Time::frameCount();
    EventBag::Trigger(EnumEvent::Ev_Spin);
}

bool SpinBarNew::FreeSpinAsked() const {
    // Once the spin has begun, the bar's own check of the spin under way answers.
    return freeSpinAskedFrame_ >= 0 && engine::Time::frameCount() - freeSpinAskedFrame_ <= 1;
}

void SpinBarNew::ClearFreeSpinMoney() { sb::SetText(freeSpinMoney, ""); }

void SpinBarNew::ResetFreeSpinTotals() {
    oldFSTotalMoney = 0;
    sd().fsTotalMoney = 0;
}

bool SpinBarNew::HintBarred() const { return gd().isFirst; }

void SpinBarNew::AfterInitBoost() {
    if (!StageHas(SS::Es_BonusGame)) EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
}

void SpinBarNew::BindOwnButtons() { Bind(mission, &SpinBarFrame::EvUI_Mission); }

void SpinBarNew::SetBoostShown(bool shown) {
    boostOn = shown;
    // The state word keeps that the panel has been shown once.
    if (shown) sd().spinbarState |= SB::Es_Boost;
}

void SpinBarNew::HubSetBoostCnt() {
    if (auto* acts = sd().GetComponent<StageHubActs>()) acts->SetBoostCnt();
}

void SpinBarNew::HubResetBoost() {
    if (auto* acts = sd().GetComponent<StageHubActs>()) {
        acts->SetBoostCnt();
        acts->IncreaseBoostLevel();
    }
}

int SpinBarNew::HubMaxBoostLevel() const { return static_cast<int>(gd().boostPoint.size()); }

void SpinBarNew::ImportFreeSpin() {
    StageSceneData& s = sd();
    oldFSTotalMoney = s.fsTotalMoney;
    s.displayMent = std::to_string(s.fsCnt);
    EventBag::Invoke(EnumEvent::EvUI_Display);
    if (StageHas(SS::Es_BonusGame) && s.gameId != 500) {
        // Free spins restored inside a bonus game switch without the animation.
        ChangeFSAction();
        return;
    }
    s.spinbarState |= SB::Es_Moving;
    if (engine::Animator* a = BarAnimator()) {
        a->SetBool(sb::kNs, false);
        a->SetTrigger(sb::kNsFs);
    }
}

void SpinBarNew::EvUI_SpinbarUp() {
    StageSceneData& s = sd();
    if (!s.CheckSpinbarAction(SA::Es_Up) || BarHas(SB::Es_Show) || BarHas(SB::Es_Moving)) return;
    engine::Animator* a = sb::Usable(BarAnimator(), sb::kAppear);
    if (!a) return;
    s.spinbarState |= SB::Es_Moving;
    if (s.gameId == 100 || s.gameId == 200 || s.gameId == 700) ButtonOn();
    else if (s.gameId == 600) SetNsButton();
    s.spinbarState |= SB::Es_Show;
    a->SetTrigger(sb::kAppear);
}

void SpinBarNew::EvUI_SpinbarMove() {
    StageSceneData& s = sd();
    engine::Animator* a = BarAnimator();
    if (!a || !a->HasParameter(kBonus)) return;
    const bool shown = BarHas(SB::Es_Show);
    s.spinbarState |= SB::Es_Moving;
    s.spinbarState &= ~SB::Es_Show;
    a->SetBool(kBonus, shown);
}

void SpinBarNew::ButtonOn() {
    StageSceneData& s = sd();
    s.stageSceneState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    sb::SetInteractable(spinButton, true);
    sb::SetInteractable(stopButton, true);
    if (!StageHas(SS::Es_FS)) sb::SetInteractable(autoButton, true);
    sb::SetInteractable(betSelectButton, true);
    sb::SetInteractable(mission, true);
    sb::SetInteractable(payTableButton, true);
}

void SpinBarNew::ButtonOff() {
    StageSceneData& s = sd();
    s.stageSceneState &= ~SS::Es_Spinbar;
    s.nextState &= ~SS::Es_Spinbar;
    sb::SetInteractable(betSelectButton, false);
    sb::SetInteractable(mission, false);
    sb::SetInteractable(payTableButton, false);
}

void SpinBarNew::EvUI_SpinbarOn() {
    StageSceneData& s = sd();
    if (StageHas(SS::Es_Spin) || NextHas(SS::Es_FS) || NextHas(SS::Es_Respin) || StageHas(SS::Es_BonusNext) ||
        HitHas(HS::Es_ScatterCurrent))
        return;
    s.stageSceneState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    for (const auto* b : {&spinButton, &boostButton, &autoButton, &betSelectButton, &mission, &payTableButton})
        sb::SetInteractable(*b, true);
}

void SpinBarNew::EvUI_SpinbarOff() {
    StageSceneData& s = sd();
    s.stageSceneState &= ~SS::Es_Spinbar;
    s.nextState &= ~SS::Es_Spinbar;
    // The auto button keeps its state: auto play may go on through a plot's turn.
    for (const auto* b : {&spinButton, &boostButton, &betSelectButton, &mission, &payTableButton})
        sb::SetInteractable(*b, false);
}

void SpinBarNew::ChangeMulti() {
    engine::Log::Info("change bomulti");
    ChangeMultiAnimEvent();
}

engine::Routine SpinBarNew::CoSpin() {
    co_await engine::WaitForSeconds(1);
    sb::Show(spinButton, false);
    if (!boostOn) sb::Show(stopButton, true);
}

engine::Routine SpinBarNew::DecreaseBoostCor() { co_await engine::NextFrame{}; }

void RegisterSpinBarNew(engine::ComponentRegistry& r) {
    r.Register<SpinBarNew>("v1:SpinBarNew", [](engine::ComponentBuilder<SpinBarNew>& b) {
        StageKernel::RegisterSpinBarFrameFieldsHead(b);
        b.Field("mission", &SpinBarNew::mission)
            .Field("auto_spin_on", &SpinBarNew::auto_spin_on)
            .Field("auto_spin_off", &SpinBarNew::auto_spin_off)
            .Field("missionIcon", &SpinBarNew::missionIcon)
            .Field("missionText", &SpinBarNew::missionText);
        StageKernel::RegisterSpinBarFrameFieldsTail(b);
    });
}

} // namespace Tarvo::StageScene::SpinBar
