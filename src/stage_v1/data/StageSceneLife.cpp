// The engine-v1 data hub over the life of a stage scene: coming up (room in, hooks, the saved state into
// the fields), the opening routine, the listeners and their handlers, the scene notices, and pause, quit
// and the scene's end.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/stage_acts/LocalHandler10000_v1.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_kernel/StageRoomIn.h"
#include "stage_kernel/hub/HubComeUp.h"
#include "stage_kernel/hub/HubHandlers.h"
#include "stage_kernel/hub/SceneNotices.h"
#include "stage_kernel/hub/StageHooks.h"
#include "stage_kernel/hub/StageSceneView.h"
#include "stage_kernel/hub/StageStartUp.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilMath;
using SS = EnumStageSceneState;

// ----- Coming up -----

void StageSceneData::Awake() { ComeUp(); }

void StageSceneData::ComeUp() {
    engine::Log::Info("sdata v1");
    Lib::GlobalData* gd = StageKernel::TakeGlobalStore(*this);
    if (!gd) return;
    // The room class's local part is read with the class the hub holds now.
    uLocClass = &StageKernel::LocalClassPart(*userStage, stageClassLevel);
    StageKernel::EnterRoom<StageHubActs, Lib::LocalHandler10000_v1, Lib::IStageSceneData_v1>(*gd, *gameObject(),
                                                                                             localHandler10000, gameId);

    gd->enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd->jackpotWinMoney = 0;
    const auto& usr = gd->usr;
    baStartCoin = UtilMath::Divide(usr.uInfo.coin, usr.uInfo.lev, std::int64_t{0});
    gd->ga_MoneyInStart = baStartCoin;

    baUsed = 0;
    stageClassLevel = gd->selectRClass;
    if (engine::GameObject* panel = engine::GameObject::Find("Social")) socialModule = panel;
    betMoney = gd->betMoney;
    betLevel = gd->betLevel;
    if (gd->selectedStage) lineCount = gd->selectedStage->line;
    InstallHooks(*gd);

    reelCount = static_cast<int>(jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    bonusState |= EnumBonusState::Es_SelectEnable;
    boRnd = engine::SysRandom(Lib::SeedMillisecond());

    udpAnalyticsData.stbp = usr.uInfo.boPoint;
    udpAnalyticsData.nsTbm = usr.uInfo.coin;
    if (usr.uExt.boCnt > 0 && usr.uInfo.lev != 0) {
        const double perLevel = static_cast<double>(usr.uInfo.coin) / (static_cast<double>(usr.uInfo.lev) * 10);
        udpAnalyticsData.boStCoin = static_cast<std::int64_t>(std::nearbyint(perLevel)); // halves to even
    }

    StageKernel::EnterBoostAnalytics(*gd, gameId, stageClassLevel, [gd] { gd->SendBoDetail(false); });
    StageKernel::CheckRatePrompt(*gd);

    StateLoad();

    const StageKernel::SceneNoticeIds notices = StageKernel::ListenSceneNotices(*this);
    sceneLoadedId_ = notices.loaded;
    sceneUnloadedId_ = notices.unloaded;
}

void StageSceneData::InstallHooks(Lib::GlobalData& gd) { StageKernel::InstallStageHooks(gd, *this); }

void StageSceneData::Start() { StartCoroutine(StartCor()); }

engine::Routine StageSceneData::StartCor() {
    engine::Engine::Get().sleepTimeout = -1;
    co_await engine::NextFrame{};
    if (gData) StageKernel::PlaceTopBar(*gData, topParent.get());
    ChangeState();
    if (userStage) {
        const Lib::UserStageClass* part = userStage->RoomClass(stageClassLevel);
        if (part && part->sInfo.jptbm > 0) EventBag::Invoke(EnumEvent::EvNet_SendJPCoin);
    }
    co_await engine::WaitForSeconds{6};
    EventBag::Trigger(EnumEvent::EvNet_Period);
    lastSpinTime = engine::Clock::UtcNowMs();
}

// ----- Listeners -----

namespace {

using Handler = void (StageSceneData::*)();

struct Listener {
    EnumEvent event;
    Handler handler;
};

// The hub's sixteen listeners, added and taken away together.
constexpr Listener kListeners[] = {
    {EnumEvent::Ev_SaveSpinState, &StageSceneData::Ev_SaveSpinState},
    {EnumEvent::Ev_SaveState, &StageSceneData::Ev_SaveState},
    {EnumEvent::Ev_SaveStateLocal, &StageSceneData::Ev_SaveStateLocal},
    {EnumEvent::Ev_SaveStateNow, &StageSceneData::Ev_SaveStateNow},
    {EnumEvent::Ev_LoadState, &StageSceneData::Ev_LoadState},
    {EnumEvent::EvPlay_Play, &StageSceneData::PlayEnable},
    {EnumEvent::EvPlay_Pause, &StageSceneData::Pause},
    {EnumEvent::EvPlay_PlayOff, &StageSceneData::EvPlay_PlayOff},
    {EnumEvent::EvPlay_PauseOff, &StageSceneData::UnPause},
    {EnumEvent::EvSd_SendLast, &StageSceneData::EvSd_SendLast},
    {EnumEvent::EvSd_SetLevelUp, &StageSceneData::EvSd_SetLevelUp},
    {EnumEvent::EvSd_SetGenData, &StageSceneData::SetGenData},
    {EnumEvent::EvSd_SetExpChangeTime, &StageSceneData::EvSd_SetExpChangeTime},
    {EnumEvent::EvSd_ShutdownWait, &StageSceneData::EvSd_ShutdownWait},
    {EnumEvent::EvSd_CopyBetMoney, &StageSceneData::EvSd_CopyBetMoney},
    {EnumEvent::EvNetSd_1040, &StageSceneData::EvNetSd_1040},
};

} // namespace

void StageSceneData::EventRegister() {
    if (listening_) return;
    listening_ = true;
    for (const Listener& l : kListeners) EventBag::AddListening(l.event, this, l.handler);
}

void StageSceneData::EventUnRegister() {
    if (!listening_) return;
    listening_ = false;
    for (const Listener& l : kListeners) EventBag::RemoveListening(l.event, this, l.handler);
}

void StageSceneData::PlayEnable() { stageSceneState |= SS::Es_Play; }
void StageSceneData::Pause() { stageSceneState |= SS::Es_Pause; }
void StageSceneData::EvPlay_PlayOff() { stageSceneState &= ~SS::Es_Play; }
void StageSceneData::UnPause() { stageSceneState &= ~SS::Es_Pause; }
void StageSceneData::EvSd_ShutdownWait() { shutDownWait = true; }

void StageSceneData::EvSd_CopyBetMoney() {
    if (gData) betMoney = gData->betMoney;
}

void StageSceneData::EvSd_SendLast() {
    if (gData && nonGetMoney > 0) {
        std::int64_t& coin = gData->usr.uInfo.coin;
        coin += Lib::UtilNumber::TruncToLong(nonGetMoney);
        nonGetMoney = 0; // credited once: nothing on the way out adds it again
        engine::Log::Warning("sdata non get coin " + std::to_string(coin));
    }
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    if (gData) Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    StageAnalytics(*this).SendBoostStageAnalytics();
}

void StageSceneData::EvSd_SetLevelUp() {
    if (currentCancelHit.op > 1) SetCancelHitEx();
    if (!gData) return;
    const std::vector<int>& rate = gData->bigWin.rate;
    const int u = userStage ? userStage->comm.sInfo.umb : 0;
    // umb 0 takes the last, highest rate; an umb past the table takes none.
    if (rate.empty() || u < 0 || static_cast<std::size_t>(u) >= rate.size()) return;
    bmuCoin = rate[rate.size() - 1 - static_cast<std::size_t>(u)] * GetBetMoney();
}

void StageSceneData::EvSd_SetExpChangeTime() {
    if (gData) gData->topExpChangeRate = StageKernel::TopExpChangeRate(jsonRule_Engine.rule.ns.reel);
}

void StageSceneData::EvNetSd_1040() {
    if (!gData) return;
    const auto values = StageKernel::TakeJackpotRedist(gData->netReceived);
    if (!values) return;
    // A peer's amounts: a value that is no amount leaves the table as it was.
    for (float v : *values)
        if (!std::isfinite(v) || v < 0) {
            engine::Log::Warning("jackpot redistribution with an amount that is not a coin amount");
            return;
        }
    // Never before the table's start.
    StageKernel::PlaceJackpotRedist(jsonRule_Engine.initOption.jackpotOption.saveMoney, *values);
}

// ----- Scene notices -----

void StageSceneData::OnSceneLoaded(const engine::Scene& scene) {
    StageKernel::TakeStageSceneLoaded(scene, gData.get(), mainCamera.get(), sceneLoadedId_);
}

void StageSceneData::OnSceneUnloaded(const engine::Scene& scene) {
    if (!StageKernel::TakeLoadingSceneUnloaded(scene, gData.get(), mainCamera.get(), sceneUnloadedId_)) return;
    loadCompleted = true;
    if (!gData) return;
    if (gData->usr.uExt.boCnt > 0 && !Lib::HasFlag(stageSceneState, SS::Es_BonusGame))
        EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
    BoostChanceOffer();
}

void StageSceneData::BoostChanceOffer() {
    const Lib::User& usr = gData->usr;
    const Lib::StageInItem& offer = gData->boost.stageIn;
    if (gData->isTutorial || usr.uInfo.lev < offer.first || usr.uExt.boCnt > 0 ||
        Lib::HasFlag(stageSceneState, SS::Es_BonusGame) || Lib::HasFlag(stageSceneState, SS::Es_FS))
        return;
    auto& loc = gData->usr.uLoc;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    // Within the offer's days, counted as calendar days, the offer comes back every cnt-th entry.
    if (Lib::UtilTime::DayDiff(today, loc.boChanceDay) < offer.dayCnt) {
        ++loc.boChanceCnt;
        if (loc.boChanceCnt < offer.cnt) return;
        loc.boChanceCnt = 0;
        loc.boChanceDay = today;
    } else {
        loc.boChanceDay = today;
        loc.boChanceCnt = 0;
    }
    StartCoroutine(BoostChanceCor());
}

// ----- Pause, quit, the scene's end -----

void StageSceneData::OnApplicationPause(bool paused) {
    if (paused) Ev_SaveStateLocal();
}

void StageSceneData::OnApplicationQuit() {
    isquitting = true;
    if (gData) Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    Ev_SaveState();
}

void StageSceneData::OnDestroy() {
    if (gData && gameId > 0) {
        Lib::UtilPrefs::SetFloat(std::to_string(gameId) + "_" + std::to_string(stageClassLevel) + "_currentPayRate",
                                 currentPayRate);
    }
    StageAnalytics(*this).SendUmbAnalytics();
    StageAnalytics(*this).SendGcoinAnalytics();
    (void)platform::AnalyticsAuthService::Current().Flush();
    engine::Engine::Get().sleepTimeout = -2;
    StageKernel::StopSceneNotices(sceneLoadedId_, sceneUnloadedId_);
    // While quitting the listeners, the generator and the evaluator stay.
    if (isquitting) return;
    EventUnRegister();
    StageKernel::EndGenAndHit(*this);
}

} // namespace Tarvo::StageScene
