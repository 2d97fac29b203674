// The data hub over the life of a stage scene: coming up (room in, hooks, the saved state into the
// fields), the start routine that re-applies that state a frame later, the set-up the stage start-up asks
// for, the listeners, the scene notices, and pause, quit and destruction.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "core/base/SharedRandom.h"
#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/store/SendAct.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/stage_acts/LocalHandler10000_v2.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_kernel/StageRoomIn.h"
#include "stage_kernel/hub/FsResultShow.h"
#include "stage_kernel/hub/HubComeUp.h"
#include "stage_kernel/hub/SceneNotices.h"
#include "stage_kernel/hub/StageSceneView.h"
#include "stage_kernel/hub/StageStartUp.h"
#include "stage_kernel/info/StageTables.h"
#include "stage_kernel/parts/StorePrices.h"
#include "stage_v2/data/IGen.h"
#include "stage_v2/data/IHit.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageHubActs.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {

std::size_t U(int v) { return static_cast<std::size_t>(v < 0 ? 0 : v); }

bool Has(SS word, SS bit) { return Lib::UtilEnum::HasState(word, bit); }

} // namespace

StageSceneData::~StageSceneData() = default;

// ----- Coming up -----

void StageSceneData::Awake() {
    // The free-spin result keeps the stage's sound playing.
    Lib::GlobalData::RegisterFeaturePopup<FSResultPopup>();
    ComeUp();
}

void StageSceneData::ComeUp() {
    engine::Log::Info("sdata v2");
    Lib::GlobalData* gd = StageKernel::TakeGlobalStore(*this);
    if (!gd) return;
    BindStage(*gd);
    uLocClass = &StageKernel::LocalClassPart(*userStage, stageClassLevel);
    if (auto failed = StageKernel::EnterRoom<StageHubActs, Lib::LocalHandler10000_v2, Lib::IStageSceneData_v2>(
            *gd, *gameObject(), localHandler10000, gameId))
        engine::Log::Error(*failed);

    gd->enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd->jackpotWinMoney = 0;
    const auto& usr = gd->usr;
    baStartCoin = Lib::UtilMath::Divide(usr.uInfo.coin, usr.uInfo.lev, std::int64_t{0});
    gd->ga_MoneyInStart = baStartCoin;
    gd->stageIn = true;
    baUsed = 0;

    if (engine::GameObject* panel = engine::GameObject::Find("Social")) socialModule = panel;
    betMoney = gd->betMoney;
    betLevel = gd->betLevel;
    if (gd->selectedStage) lineCount = gd->selectedStage->line;
    // Only now: until the bet is copied the room in and the stage act handler hear the defaults.
    InstallHooks(*gd);

    if (gameId == 0) engine::Log::Error("game id 0!!");
    reelCount = static_cast<int>(jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    bonusState |= EnumBonusState::Es_SelectEnable;
    boRnd = engine::SysRandom(Lib::SeedMillisecond());

    // The spin cycle's analytics go to the stage analytics unless a part was given others.
    if (!reports.checkAnalytics) reports.checkAnalytics = [this] { StageAnalytics(*this).CheckAnalytics(); };
    if (!reports.sendFSUdpAnalytics)
        reports.sendFSUdpAnalytics = [this] { StageAnalytics(*this).SendFSUdpAnalytics(); };
    udpAnalyticsData.stbp = usr.uInfo.boPoint;
    udpAnalyticsData.nsTbm = usr.uInfo.coin;
    if (usr.uExt.boCnt > 0 && usr.uInfo.lev != 0) {
        const double perLevel = static_cast<double>(usr.uInfo.coin) / usr.uInfo.lev * 10;
        udpAnalyticsData.boStCoin = static_cast<std::int64_t>(std::nearbyint(perLevel)); // halves to even
    }

    StageKernel::EnterBoostAnalytics(*gd, gameId, stageClassLevel, [this] {
        if (reports.sendBoDetail) reports.sendBoDetail(false);
    });

    firstMoney = usr.uInfo.coin;
    StageKernel::CheckRatePrompt(*gd);

    StateLoad();

    const StageKernel::SceneNoticeIds notices = StageKernel::ListenSceneNotices(*this);
    sceneLoadedId_ = notices.loaded;
    sceneUnloadedId_ = notices.unloaded;
}

void StageSceneData::Start() { StartCoroutine(StartCor()); }

engine::Routine StageSceneData::StartCor() {
    engine::Engine::Get().sleepTimeout = -1;
    co_await engine::NextFrame{};
    engine::Log::Info("stage top set parent");
    if (gData) StageKernel::PlaceTopBar(*gData, topParent.get());
    ChangeState();
    if (userStage) {
        const Lib::UserStageClass* part = userStage->RoomClass(stageClassLevel);
        if (part && part->sInfo.jptbm > 0) EventBag::Invoke(EnumEvent::EvNet_SendJPCoin);
    }
    co_await engine::WaitForSeconds{6};
    engine::Log::Info("period start");
    EventBag::Trigger(EnumEvent::EvNet_Period);
    lastSpinTime = engine::Clock::UtcNowMs();
}

// ----- Set-up by the stage start-up -----

void StageSceneData::BuildBuffers(const RuleItem& item, Grid& first, Grid& firstHit, Grid& result, Grid& second,
                                  std::vector<int>& slotCnt, bool fixed) {
    StageKernel::SizeResultBuffers(item.reel, first, firstHit, result, second, slotCnt,
                                   fixed ? &pLastResultSymbol : nullptr);
    if (!fixed) return;
    // The held cells and their coins, on as many reels as the hub counts.
    StageKernel::SizeHeldCells(item.reel, U(reelCount), arrReelFixed);
    StageKernel::SizeHeldCells(item.reel, U(reelCount), arrReelFixedCoin);
}

std::optional<StageParseError> StageSceneData::Init() {
    startError.reset();
    AddListeners();
    for (std::size_t id = 0; id < symbolImages.size(); ++id)
        symbolImageDic.try_emplace(static_cast<int>(id), symbolImages[id]);

    StageKernel::WireFsResultPopup(*this);

    if (auto bad = CheckRules()) {
        startError = bad;
        return bad;
    }

    Rule& rule = jsonRule_Engine.rule;
    const bool inFs = Has(enumStageState, SS::Es_FS);
    baseRule = inFs ? &rule.fs : &rule.ns;
    payRule = inFs ? &jsonRule_Pay.PayFS() : &jsonRule_Pay.payNS;

    const auto perReel = [this] { return Grid(U(reelCount)); };
    StageKernel::SizeResultLists(*this);

    BuildBuffers(rule.ns, arrReelFirstNS, arrReelFirstHitNS, arrResultSymbolNS, arrReelSecondNS, arrReelSlotCntNS,
                 true);

    // Free-spin urns: every symbol id, in ascending order, as often as the reel's count says.
    StageKernel::BuildFsFirstDraw(*this, {});
    BuildBuffers(rule.fs, arrReelFirstFS, arrReelFirstHitFS, arrResultSymbolFS, arrReelSecondFS, arrReelSlotCntFS,
                 false);

    // The generator makes one set the working buffers when it takes its mode; the evaluation grid
    // takes the geometry of the set in force now.
    pResultSymbol = inFs ? arrResultSymbolFS : arrResultSymbolNS;

    if (auto failed = StageKernel::ClearReelFlagsAndReadInfo(*this)) return failed;

    const StageKernel::StageSwitches switches{optFastSpin, optChangeSymbol, optJackpot,      optBonus,
                                              optScatter,  optCollect,      optFastNextSpin, optPlotBonus};
    StageKernel::StartSymbolParts<StageSceneData, EnumSymbolType>(*this, switches, true);
    opState = EnumStageOption::Eo_None;
    StageKernel::AddStageOptions(opState, switches);
    if (optNoBonusFs) opState |= EnumStageOption::Eo_NoBonusFs;

    if (optChangeSymbol) resultScatterNoChange = perReel();
    ImportGauge();
    return std::nullopt;
}

// ----- Listeners -----

void StageSceneData::AddListeners() {
    AddStateListeners();
    EventBag::AddListening(EnumEvent::EvPlay_Play, this, &StageSceneData::EvPlay_Play);
    EventBag::AddListening(EnumEvent::EvPlay_Pause, this, &StageSceneData::EvPlay_Pause);
    EventBag::AddListening(EnumEvent::EvPlay_PlayOff, this, &StageSceneData::EvPlay_PlayOff);
    EventBag::AddListening(EnumEvent::EvPlay_PauseOff, this, &StageSceneData::EvPlay_UnPause);
    EventBag::AddListening(EnumEvent::EvSd_SendLast, this, &StageSceneData::EvSd_SendLast);
    EventBag::AddListening(EnumEvent::EvSd_SetLevelUp, this, &StageSceneData::EvSd_SetLevelUp);
    EventBag::AddListening(EnumEvent::EvSd_SetGenData, this, &StageSceneData::SetGenData);
    EventBag::AddListening(EnumEvent::EvSd_SetExpChangeTime, this, &StageSceneData::EvSd_SetExpChangeTime);
    EventBag::AddListening(EnumEvent::EvSd_ShutdownWait, this, &StageSceneData::EvSd_ShutdownWait);
    EventBag::AddListening(EnumEvent::EvSd_CopyBetMoney, this, &StageSceneData::EvSd_CopyBetMoney);
    EventBag::AddListening(EnumEvent::EvNetSd_1040, this, &StageSceneData::EvNetSd_1040);
}

void StageSceneData::EvPlay_Play() { enumStageState |= SS::Es_Play; }
void StageSceneData::EvPlay_Pause() { enumStageState |= SS::Es_Pause; }
void StageSceneData::EvPlay_PlayOff() { enumStageState &= ~SS::Es_Play; }
void StageSceneData::EvPlay_UnPause() { enumStageState &= ~SS::Es_Pause; }

void StageSceneData::EvSd_ShutdownWait() {
    enumStageState |= SS::Es_ShutDownWait;
    nextState |= SS::Es_ShutDownWait;
}

void StageSceneData::EvSd_CopyBetMoney() {
    if (gData) betMoney = gData->betMoney;
}

// ----- Scene notices -----

void StageSceneData::OnSceneLoaded(const engine::Scene& scene) {
    StageKernel::TakeStageSceneLoaded(scene, gData.get(), mainCamera.get(), sceneLoadedId_);
}

void StageSceneData::OnSceneUnloaded(const engine::Scene& scene) {
    if (!StageKernel::TakeLoadingSceneUnloaded(scene, gData.get(), mainCamera.get(), sceneUnloadedId_)) return;
    loadCompleted = true;
    if (!gData) return;
    BoostNotice();
    BoostChance();
}

void StageSceneData::BoostNotice() {
    if (Usr().uExt.boCnt <= 0 || Has(enumStageState, SS::Es_BonusGame)) return;
    if (jsonRule_Pay.payNS.scatter.type != EnumScatterType::Select || !Has(enumStageState, SS::Es_FS) || fsMax != 0)
        EventBag::Trigger(EnumEvent::EvPop_BoostNoti);
}

void StageSceneData::BoostChance() {
    const Lib::User& usr = Usr();
    const Lib::StageInItem& offer = gData->boost.stageIn;
    if (gData->isTutorial || usr.uInfo.lev < offer.first || usr.uExt.boCnt > 0 ||
        Has(enumStageState, SS::Es_BonusGame) || Has(enumStageState, SS::Es_FS))
        return;
    auto& loc = gData->usr.uLoc;
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    // Within the offer's days the offer comes back every cnt-th entry.
    if (today < loc.boChanceDay + offer.dayCnt) {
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

engine::Routine StageSceneData::BoostChanceCor() {
    co_await StageKernel::WaitStorePrices(engine::Ref<Lib::GlobalData>(gData), "boost offer");
    EventBag::Trigger(EnumEvent::EvPop_BoostChance);
}

// ----- Pause, quit, destruction -----

void StageSceneData::OnApplicationPause(bool paused) {
    if (paused) Ev_SaveStateNow();
}

void StageSceneData::OnApplicationQuit() {
    isquitting = true;
    if (gData) {
        Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    }
    Ev_SaveState();
}

void StageSceneData::OnDestroy() {
    engine::Log::Info("destroy sdata");
    if (gData) {
        StageAnalytics analytics(*this);
        analytics.SendUmbAnalytics();
        analytics.SendGcoinAnalytics();
        analytics.SendCoinDiff();
    }
    // The stage's analytics events leave with the stage rather than waiting for the next batch.
    (void)platform::AnalyticsAuthService::Current().Flush();
    engine::Engine::Get().sleepTimeout = -2;
    StageKernel::StopSceneNotices(sceneLoadedId_, sceneUnloadedId_);
    // The listeners go with the hub itself; while quitting the generator and evaluator stay too.
    if (isquitting) return;
    StageKernel::EndGenAndHit(*this);
}

} // namespace Tarvo::StageScene_v2
