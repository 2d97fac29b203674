// Stage 200's game end: the win that makes the pick game due, the loss and the draw that pay a share of the
// average bet and start a new game, and the hand-over to the pick game.

#include <algorithm>

#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/PlotBonusGate.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {

constexpr int kActBonusDue = 1000, kActTopLevel = 5000; // nothing answers these
constexpr int kWinSound = 0, kConsolationSound = 2;
constexpr float kMessageWaitMost = 10; // seconds the win message waits for the board to be free

void Send(Lib::GlobalData* gd, int act) {
    if (!gd) return;
    gd->actID = act;
    EventBag::Invoke(EnumEvent::EvNet_Send);
}

} // namespace

void Plot_BaseBall::SendAnalytics(const char* result) {
    StageSceneData* sd = sData.get();
    if (!sd || sd->nStep != -1) return;
    StageAnalytics analytics(*sd);
    const std::string stage = Lib::TextModule::StageCode(sd->gameId);
    analytics.SendPlotAnalytics(stage, "plot", "bonusStart", spinCount);
    analytics.SendPlotAnalytics(stage, "plot", result, totalHomeScore - totalVisitorScore);
}

// ----- A won game -----

engine::Routine Plot_BaseBall::Win() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    EventBag::Trigger(EnumEvent::EvMs_Plot3);
    sd->bonusPay = winBonusCount;
    const int levels = gaugeParent ? static_cast<int>(gaugeParent->childCount()) : 0;
    Send(gData.get(), sd->bonusGameLevel < levels - 1 ? kActBonusDue : kActTopLevel);
    isBonus = true;
    // The won bonus is kept at once: a quit before the pick game brings it back pending.
    ExportPlot();
    float waited = 0;
    while (engine::Animator* m = messageAni.get()) {
        if (m->GetCurrentAnimatorStateInfo(0).shortNameHash == idleState || !m->gameObject()->activeInHierarchy() ||
            waited >= kMessageWaitMost)
            break;
        co_await engine::NextFrame{};
        waited += engine::Time::deltaTime();
    }
    if (!(sd = sData.get())) co_return;
    SetMessage(winSprite, congratsHash);
    PlotSound(kWinSound);
    EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
    constexpr SS kBusy = SS::Es_FS | SS::Es_Auto | SS::Es_Spin | SS::Es_BonusGame;
    if ((sd->stageSceneState & kBusy) == SS::Es_None) {
        PlotBonusGate::MarkBonus(*sd);
        EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
    }
    SendAnalytics("win");
    spinCount = 0;
}

// ----- A lost or drawn game -----

int Plot_BaseBall::Consolation(bool draw) const {
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return 0;
    const float bet = sd->AvgTotalBet() * static_cast<float>(gd->usr.uInfo.lev);
    return Lib::UtilNumber::TruncToInt((draw ? drawRate : loseRate) * bet);
}

engine::Routine Plot_BaseBall::Lose() { return EndCor(false); }

engine::Routine Plot_BaseBall::Draw() { return EndCor(true); }

engine::Routine Plot_BaseBall::EndCor(bool draw) {
    co_await engine::NextFrame{};
    EventBag::Trigger(draw ? EnumEvent::EvMs_Plot4 : EnumEvent::EvMs_Plot5);
    // The game is over before it pays: a quit after the credit must not bring the game back to pay again.
    runnerState.clear();
    Lib::UtilPrefs::RemoveKey(plotPref);
    StartCoroutine(GetMoney(Consolation(draw)));
    SetMessage(draw ? drawSprite : loseSprite, msgHash);
    PlotSound(kConsolationSound);
    StartCoroutine(RestartCor());
    SendAnalytics(draw ? "draw" : "lose");
    spinCount = 0;
}

engine::Routine Plot_BaseBall::GetMoney(int money) {
    // The coins are the player's and on the device before the coin shows.
    if (StageSceneData* sd = sData.get()) sd->TakeMoney(static_cast<float>(money));
    if (Lib::GlobalData* gd = gData.get()) {
        gd->usr.uInfo.coin += money;
        gd->evTop_CoinChange = static_cast<float>(money);
        Lib::KeepOnDevice(gd, Lib::KeepWhat::StageAndPlayer);
    }
    if (engine::Text* t = plotCoinText.get()) t->SetText(Lib::UtilString::BigMoneyFormat(money, 1));
    StageKernel::ShowOf(coinAnim, true);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StageKernel::StateLength(coinAnim));
    StageKernel::ShowOf(coinAnim, false);
    if (Lib::GlobalData* gd = gData.get()) gd->evTop_CoinChange = static_cast<float>(money);
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
}

// ----- The pick game -----

void Plot_BaseBall::EvNgPl_Bonus() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || PlotBonusGate::Refused(*sd, gd)) return;
    if (HasFlag(sd->preState, SS::Es_FS) && sd->fsCnt <= 0) {
        if (gd) gd->ActionFinish(EnumActionState::Engine_BonusGame);
        return;
    }
    StartCoroutine(BonusCor());
}

engine::Routine Plot_BaseBall::BonusCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    sd->stageSceneState &= ~SS::Es_Play;
    isBonus = false;
    sd->RemoveHitState(HS::Es_BonusHit);
    if (!sd->effectQueue.empty()) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 3);
        co_await engine::WaitForSeconds(3);
    }
    while (PlotBonusGate::Held(sData.get(), gData.get())) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::Engine_BonusGame, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    if (!(sd = sData.get())) co_return;
    if (!sd->effectQueue.empty()) {
        sd->stageSceneState &= ~SS::Es_HitAni;
        EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    }
    if (!sd->selPer.empty()) {
        const int lv = std::clamp(sd->bonusGameLevel, 0, static_cast<int>(sd->selPer.size()) - 1);
        sd->currentSelPer = sd->selPer[static_cast<std::size_t>(lv)];
    }
    EventBag::Trigger(EnumEvent::Ev_StartBonus);
}

void Plot_BaseBall::ResumeBonus() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusPay = winBonusCount;
    sd->stageSceneState &= ~SS::Es_BonusReady;
    EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
}

} // namespace Tarvo::StageScene::Play
