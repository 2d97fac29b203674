#include "stage_v2/bonus/multi/MultiBonusController.h"

#include <algorithm>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"
#include "shared_ui/sound/PlayType.h"
#include "stage_kernel/bonus/MultiBonusSetUp.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EnumWheelSlotType;
using Lib::EventBag;
using SS = EnumStageSceneState;
using BS = EnumBonusState;

namespace {
constexpr int kBonusRunningMark = 2;
constexpr int kExpandFreeSpins = static_cast<int>(EnumBonusFSType::Expand);
// Main "state": wheel intro, wheel again, wheel at restore, a prize game, the end, free spins.
constexpr int kStateWheel = 1, kStateWheelAgain = 2, kStateWheelRestore = 3, kStateGame = 4, kStateEnd = 5,
              kStateFreeSpin = 6;
constexpr float kProgressShare = 0.2f;

struct MultiShared : engine::EngineSystem {
    std::int32_t wheelCoinBase = 0;
    std::int32_t retriggerWinMax = 0;
    std::vector<MultiBonusController::StepResult> results;
};
MultiShared& Shared() { return engine::Engine::Get().System<MultiShared>(); }

void Show(const engine::Ref<engine::GameObject>& o, bool on) { SetActive(o, on); }

EnumGenState NormalGen(const Lib::GlobalData* gd) {
    return gd && gd->usr.uExt.boCnt >= 1 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
}
} // namespace

std::int32_t& MultiBonusController::wheelCoinBase() { return Shared().wheelCoinBase; }
std::int32_t& MultiBonusController::retriggerWinMax() { return Shared().retriggerWinMax; }
std::vector<MultiBonusController::StepResult>& MultiBonusController::results() { return Shared().results; }

// ----- Set-up -----

void MultiBonusController::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    wheelRnd.InitState(Lib::SeedMillisecond());
    if (totalBonus) totalTransform = totalBonus->transform();
    if (engine::GameObject* popup = totalResultPopup.get()) {
        BonusGame::BonusResultPopup p;
        p.popupani = popup->GetComponent<engine::Animator>();
        p.closeButton = popup->GetComponentInChildren<engine::Button>(true);
        totalBonusResultPopup = p;
    }
    stateHash = Hash("state");
    retriggerHash = Hash("retrigger");
    startHash = Hash("start");
    nextHash = Hash("next");
    sceneUnloadId_ = engine::Engine::Get().scenes().AddSceneUnloaded(
        [ref = engine::Ref<MultiBonusController>(this)](const engine::Scene& s) {
            if (MultiBonusController* self = ref.get()) self->OnSceneUnloaded(s.name);
        });
    EventRegister();
}

void MultiBonusController::Start() {
    if (isInit) return;
    StageKernel::PickBonus::NumberMultiBonusGames(bonusGames, retriggerGame);
    if (Play::Effect* fx = totalEffect.get()) fx->InitAtOrigin();
    StageKernel::PickBonus::MountMultiBonusRoot(bonusRoot.get(), gData.get());
    isInit = true;
    if (gameObject()) gameObject()->SetActive(false);
}

void MultiBonusController::OnSceneUnloaded(const std::string& name) {
    if (name == Lib::GlobalData::stageLoad) return;
    EventUnRegister();
    if (sceneUnloadId_ >= 0) engine::Engine::Get().scenes().RemoveSceneUnloaded(sceneUnloadId_);
    sceneUnloadId_ = -1;
    if (engine::Transform* root = bonusRoot.get())
        if (root->gameObject()) engine::Engine::Get().Destroy(root->gameObject());
}

void MultiBonusController::OnDestroy() {
    SaveBag();
    if (isquitting) return;
    EventUnRegister();
    if (sceneUnloadId_ >= 0) engine::Engine::Get().scenes().RemoveSceneUnloaded(sceneUnloadId_);
    sceneUnloadId_ = -1;
}

void MultiBonusController::EventRegister() {
    if (registered_) return;
    registered_ = true;
    EventBag::AddListening(EnumEvent::EvNgPl_Check, this, &MultiBonusController::EvNgPl_Check);
    EventBag::AddListening(EnumEvent::Ev_ImportPlot, this, &MultiBonusController::Ev_ImportPlot);
    EventBag::AddListening(EnumEvent::Ev_ExportPlot, this, &MultiBonusController::Ev_ExportPlot);
    EventBag::AddListening(EnumEvent::Ev_ExternalBonus, this, &MultiBonusController::SetExternalData);
    EventBag::AddListening(EnumEvent::Ev_EndWheel, this, &MultiBonusController::Ev_EndWheel);
    EventBag::AddListening(EnumEvent::Ev_BonusEn, this, &MultiBonusController::Ev_BonusEn);
    EventBag::AddListening(EnumEvent::Ev_BonusCoinGet, this, &MultiBonusController::Ev_BonusCoinGet);
    EventBag::AddListening(EnumEvent::Ev_BonusRetriggerEn, this, &MultiBonusController::Ev_BonusRetriggerEn);
    EventBag::AddListening(EnumEvent::Ev_TotalMoney, this, &MultiBonusController::Ev_TotalMoney);
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &MultiBonusController::Ev_FreeSpinEn);
    EventBag::AddListening(EnumEvent::Ev_BonusLevelNext, this, &MultiBonusController::Ev_BonusLevelNext);
    EventBag::AddListening(EnumEvent::EvCa_PlayEn, this, &MultiBonusController::EvCa_PlayEn);
}

void MultiBonusController::EventUnRegister() {
    if (!registered_) return;
    registered_ = false;
    EventBag::RemoveListening(EnumEvent::EvNgPl_Check, this, &MultiBonusController::EvNgPl_Check);
    EventBag::RemoveListening(EnumEvent::Ev_ImportPlot, this, &MultiBonusController::Ev_ImportPlot);
    EventBag::RemoveListening(EnumEvent::Ev_ExportPlot, this, &MultiBonusController::Ev_ExportPlot);
    EventBag::RemoveListening(EnumEvent::Ev_ExternalBonus, this, &MultiBonusController::SetExternalData);
    EventBag::RemoveListening(EnumEvent::Ev_EndWheel, this, &MultiBonusController::Ev_EndWheel);
    EventBag::RemoveListening(EnumEvent::Ev_BonusEn, this, &MultiBonusController::Ev_BonusEn);
    EventBag::RemoveListening(EnumEvent::Ev_BonusCoinGet, this, &MultiBonusController::Ev_BonusCoinGet);
    EventBag::RemoveListening(EnumEvent::Ev_BonusRetriggerEn, this, &MultiBonusController::Ev_BonusRetriggerEn);
    EventBag::RemoveListening(EnumEvent::Ev_TotalMoney, this, &MultiBonusController::Ev_TotalMoney);
    EventBag::RemoveListening(EnumEvent::Ev_FreeSpinEn, this, &MultiBonusController::Ev_FreeSpinEn);
    EventBag::RemoveListening(EnumEvent::Ev_BonusLevelNext, this, &MultiBonusController::Ev_BonusLevelNext);
    EventBag::RemoveListening(EnumEvent::EvCa_PlayEn, this, &MultiBonusController::EvCa_PlayEn);
}

void MultiBonusController::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    // Bonus symbols in the wheel's own free spins start no second bonus.
    if (bonusState == BonusState::FreeSpin) return;
    if (!sd || !HasFlag(sd->hitState, EnumStageHitState::Es_BonusHit)) return;
    hitBonus = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// ----- Enabling: the opening or the restore -----

void MultiBonusController::OnEnable() {
    Lib::GlobalData* gd = gData.get();
    if (!isInit) {
        if (gd) gd->UdpCheckFinish(Lib::EnumActionState::Engine_BonusGame);
        return;
    }
    StopSound(static_cast<int>(Lib::PlayType::BGM_Main));
    hitBonus = false;
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->enumStageState |= SS::Es_BonusGame;
    sd->enumStageState &= ~(SS::Es_BonusReady | SS::Es_Play);
    sd->suState.state &= ~kBonusRunningMark;
    if (!isImport) {
        StartCoroutine(BonusStart());
        EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
        return;
    }
    switch (bonusState) {
    case BonusState::Result: isImport = false; break;
    case BonusState::Wheel:
        StartCoroutine(BonusStart());
        EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
        break;
    default:
        ShowTotal();
        StartCoroutine(ImportCor());
        isImport = false;
        break;
    }
}

engine::Routine MultiBonusController::BonusStart() {
    Lib::GlobalData* gd = gData.get();
    if (gd) gd->UdpCheckFinish(Lib::EnumActionState::Engine_BonusGame);
    Lib::SendAct(gd, Lib::kActSpinBatch, {.raise = Lib::ActRaise::NextFrame});
    for (;;) {
        const StageSceneData* sd = sData.get();
        if (!sd) co_return;
        if (!HasFlag(sd->enumStageState, SS::Es_Bigwin) && !PopupOpen()) break;
        co_await engine::NextFrame{};
    }
    if (!isImport) {
        totalBonusMoney = 0;
        retriggerWinCount = 0;
        // A plan is drawn for each multi bonus; without one the bonus hands straight back to the engine.
        if (!BuildPlan()) {
            engine::Log::Error("multi bonus without a plan: the bonus tuning gives no wheel spins");
            if (StageSceneData* sd = sData.get()) sd->enumStageState |= SS::Es_Play;
            bonusState = BonusState::None;
            EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
            if (gameObject()) gameObject()->SetActive(false);
            co_return;
        }
    }
    if (results().empty()) {
        // A restored wheel whose plan was lost with the process: one spin, drawn now.
        retriggerWinCount = 0;
        if (!BuildPlan()) co_return;
    }
    const std::size_t k = static_cast<std::size_t>(
        std::clamp(retriggerWinCount, 0, static_cast<int>(results().size()) - 1));
    currentSaveMoney = results()[k].bm;
    ShowTotal();
    bonusState = BonusState::Wheel;
    KeepAtWheel();
    SetMainState(isImport ? kStateWheelRestore : kStateWheel);
    InitWheel();
}

void MultiBonusController::KeepAtWheel() {
    // At its wheel the bonus stands still between prizes: the device keeps it there with the coins paid so
    // far, so a game killed later comes back to this wheel spin, its prizes after it not yet paid. A bonus
    // won inside the stage's own free-spin run is kept the same way, the run's spins left beside it.
    Lib::KeepOnDevice(gData.get(), Lib::KeepWhat::StageAndPlayer);
}

// ----- The wheel -----

int MultiBonusController::TargetSegment(int gNo) { return MultiTargetSegment(gNo, wheelRnd); }

void MultiBonusController::PrepareWheel() {
    const std::vector<StepResult>& plan = results();
    wheelCoinBase() = 0;
    for (const StepResult& s : plan)
        if (s.gNo == 0) {
            wheelCoinBase() = s.bm;
            break;
        }
    if (wheelCoinBase() == 0) {
        const StageSceneData* sd = sData.get();
        wheelCoinBase() = MultiCoinBase(sd ? sd->AvgTotalBet() : 0.0f, LevelFactor());
    }
    Lib::Wheel2* w = wheel.get();
    if (!w) return;
    SetWheelCoinAmounts(w->amounts, wheelCoinRatio, wheelCoinBase());
    const int index = std::clamp(retriggerWinCount, 0, std::max(0, static_cast<int>(plan.size()) - 1));
    wheelResult = plan.empty() ? -1 : plan[static_cast<std::size_t>(index)].gNo;
    const int target = TargetSegment(wheelResult);
    if (wheelResult == 4) {
        Lib::SendAct(gData.get(), Lib::kSockActBigBonusAlt);
    }
    if (w->gameObject()) w->gameObject()->SetActive(true);
    w->Init(target);
}

void MultiBonusController::InitWheel() {
    PrepareWheel();
    StartCoroutine(InitWheelCor());
}

void MultiBonusController::SetWheel() {
    PrepareWheel();
    StartCoroutine(SetWheelCor());
}

engine::Routine MultiBonusController::InitWheelCor() {
    co_await engine::WaitForSeconds(1.0f);
    co_await WaitNoPopup();
    FireWheel(startHash);
    co_await engine::WaitForSeconds(0.67f);
    Show(disableNormalObject, false);
    co_await WaitNoPopup();
    FireWheel(nextHash);
    if (Lib::Wheel2* w = wheel.get()) w->spin = true;
    if (isImport) Progress(kProgressShare);
    isImport = false;
}

engine::Routine MultiBonusController::SetWheelCor() {
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    SetMainState(kStateWheelAgain);
    co_await engine::WaitForSeconds(1.2f);
    co_await WaitNoPopup();
    FireWheel(startHash);
    co_await engine::WaitForSeconds(0.67f);
    if (BonusGame* g = retriggerGame.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
    co_await WaitNoPopup();
    if (Lib::Wheel2* w = wheel.get()) {
        if (engine::SpriteRenderer* arrow = w->arrow.get())
            if (arrow->gameObject()) arrow->gameObject()->SetActive(true);
        FireWheel(nextHash);
        w->spin = true;
    }
}

void MultiBonusController::SpinWheel() { SetMainState(kStateWheel); }

void MultiBonusController::Ev_EndWheel() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || bonusState != BonusState::Wheel) return;
    // One stop, one prize: a ticket keeps the state at the wheel, so a second end event is not another stop.
    if (wheelEndCor_) return;
    wheelEndCor_ = StartCoroutine(WheelEndCor());
}

engine::Routine MultiBonusController::WheelEndCor() {
    const Lib::Wheel2* w = wheel.get();
    if (!w) co_return;
    const int slot = w->selectedSlot;
    const bool inRange = slot >= 0 && static_cast<std::size_t>(slot) < w->slotTypes.size();
    const EnumWheelSlotType kind = inRange ? w->slotTypes[static_cast<std::size_t>(slot)] : EnumWheelSlotType::Coin;
    const int amount = slot >= 0 && static_cast<std::size_t>(slot) < w->amounts.size()
                           ? w->amounts[static_cast<std::size_t>(slot)]
                           : 0;
    engine::Ref<engine::Animator> ment;
    switch (kind) {
    case EnumWheelSlotType::Coin: bonusState = BonusState::Retrigger; break;
    case EnumWheelSlotType::Ticket: break;
    case EnumWheelSlotType::Jackpot:
        bonusState = BonusState::BigBonus;
        ment = jackpotMent;
        break;
    case EnumWheelSlotType::Bonus: {
        const std::size_t m = amount == -1 ? 0 : 1;
        if (m < bonusMent.size()) ment = bonusMent[m];
        bonusState = amount == -1 ? BonusState::Princess : BonusState::Armory;
        break;
    }
    case EnumWheelSlotType::FreeSpin:
        bonusState = BonusState::FreeSpin;
        ment = freeSpinMent;
        break;
    }
    selectedgame = {};
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    co_await engine::WaitForSeconds(3.0f);
    co_await WaitNoPopup();
    SetMainState(kStateWheelRestore);
    FireWheel(nextHash);
    if (ment) {
        co_await engine::WaitForSeconds(0.5f);
        co_await WaitNoPopup();
        co_await ShowMent(ment);
    } else {
        co_await engine::WaitForSeconds(1.0f);
    }
    if (Lib::Wheel2* wl = wheel.get(); wl && wl->gameObject()) wl->gameObject()->SetActive(false);
    wheelEndCor_ = {};
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    switch (kind) {
    case EnumWheelSlotType::Coin:
        ++wheelCoin;
        StartTotalEffect();
        totalCor_ = StartCoroutine(BonusCoinGetCor(totalBonusMoney, amount));
        totalBonusMoney += amount;
        stepBonusMoney += amount;
        StartCoroutine(PopupPlay(coinPopup, amount));
        break;
    case EnumWheelSlotType::Ticket: StartCoroutine(PopupPlay(ticketPopup, 0)); break;
    case EnumWheelSlotType::Jackpot:
        currentBonusLevel = 0;
        ++wheelBigBonus;
        SetSelects(0);
        selectedgame = bonusGames.size() > 2 ? bonusGames[2] : engine::Ref<BonusGame>{};
        SetPayRate(4);
        // The jackpot's ladder lies out on the room class's bonus money, which nothing else in a multi
        // bonus asks for: it is asked for before the game is set up.
        Lib::SendAct(gData.get(), Lib::kActBonusSelect);
        if (Lib::Wheel2* wl = wheel.get()) wl->ClearJackpot();
        break;
    case EnumWheelSlotType::Bonus:
        if (amount == -1) {
            selectedgame = !bonusGames.empty() ? bonusGames[0] : engine::Ref<BonusGame>{};
            SetPayRate(1);
            EventBag::Trigger(EnumEvent::EvMs_Plot3);
            currentBonusLevel = 1;
            ++wheelBonus1;
        } else {
            selectedgame = bonusGames.size() > 1 ? bonusGames[1] : engine::Ref<BonusGame>{};
            SetPayRate(2);
            EventBag::Trigger(EnumEvent::EvMs_Plot2);
            currentBonusLevel = 2;
            ++wheelBonus2;
        }
        SetSelects(currentBonusLevel);
        break;
    case EnumWheelSlotType::FreeSpin:
        ++wheelFS;
        if (HasFlag(sd->enumStageState, SS::Es_FS)) {
            // A bonus won in free spins: its free spins join the run, which plays them after the bonus.
            sd->fsCnt += freeSpinCount;
            sd->fsMax += freeSpinCount;
            Ev_BonusEn();
            break;
        }
        if (static_cast<int>(sd->jsonRule_Engine.rule.bonusFS.type) == kExpandFreeSpins)
            sd->enumStageState |= SS::Es_ExpandSpin;
        sd->fsMax = freeSpinCount;
        sd->fsCnt = freeSpinCount;
        Show(disableNormalObject, true);
        SetMainState(kStateFreeSpin);
        sd->enumStageState |= SS::Es_Play;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
        EventBag::Trigger(EnumEvent::EvPlay_ChangeFS);
        break;
    }
    if (BonusGame* g = selectedgame.get()) {
        EnableGame(g);
        g->Init();
        SetMainState(kStateGame);
        co_await engine::WaitForSeconds(1.0f);
    }
}

engine::Routine MultiBonusController::ShowMent(engine::Ref<engine::Animator> ment) {
    if (engine::Animator* a = ment.get(); a && a->gameObject()) a->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(2.0f);
    co_await WaitNoPopup();
    if (engine::Animator* a = ment.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

// ----- Coin and ticket prizes -----

void MultiBonusController::SettlePrize() {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    gd->collectWinMoney = stepBonusMoney;
    gd->usr.uInfo.coin += stepBonusMoney;
    Lib::SendAct(gd, retriggerWinCount < retriggerWinMax() - 1 ? Lib::kSockActCollectWinFlag : Lib::kSockActCollectWin);
    stepBonusMoney = 0;
}

engine::Routine MultiBonusController::PopupPlay(engine::Ref<engine::GameObject> popup, int add) {
    stepBonusMoney = add;
    SettlePrize();
    Show(popup, true);
    engine::Text* label = popup ? popup->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (label) co_await CoinGetCor(label, 0, add, 1.0f);
    else co_await engine::WaitForSeconds(popupWaitTime);
    co_await engine::WaitForSeconds(1.0f);
    Show(popup, false);
    StopTotalEffect();
    co_await WaitNoPopup();
    StartRetriggerGame();
    co_await engine::WaitForSeconds(0.5f);
    co_await WaitNoPopup();
    FireMain(retriggerHash);
}

// ----- The retrigger game -----

void MultiBonusController::StartRetriggerGame() {
    if (BonusGame* prev = selectedgame.get(); prev && prev != retriggerGame.get())
        StartCoroutine(TakeDown(selectedgame));
    selectedgame = retriggerGame;
    SetRetriggerSelects(retriggerSelects, Consolation());
    if (StageSceneData* sd = sData.get()) {
        sd->currentSelPer = retriggerSelects;
        sd->bonusState |= BS::Es_Manipulate;
        if (retriggerWinCount < retriggerWinMax() - 1) sd->bonusState |= BS::Es_BigbonusWin;
        else sd->bonusState &= ~BS::Es_BigbonusWin;
    }
    bonusState = BonusState::Retrigger;
    if (BonusGame* g = retriggerGame.get()) {
        g->istrigger = true;
        EnableGame(g);
        g->Init();
    }
}

engine::Routine MultiBonusController::Retrigger() {
    StartRetriggerGame();
    co_return;
}

engine::Routine MultiBonusController::TakeDown(engine::Ref<BonusGame> game) {
    // The game being taken down hears no more taps or level ends: those are the retrigger game's now.
    if (BonusGame* g = game.get()) {
        g->EventUnRegister();
        co_await g->DisableBonus();
    }
    co_await engine::WaitForSeconds(0.5f);
    if (BonusGame* g = game.get(); g && g != selectedgame.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
}

void MultiBonusController::Ev_BonusRetriggerEn() {
    if (bonusState != BonusState::Retrigger) return;
    StageSceneData* sd = sData.get();
    const BonusGame* g = retriggerGame.get();
    if (!sd || !g) return;
    // Its win steering ends with it too, so the jackpot game after a won retrigger is steered by the
    // jackpot's own try rule and not by the plan's spins left.
    sd->bonusState &= ~(BS::Es_Manipulate | BS::Es_BigbonusWin);
    sd->bonusGameLevel = 0;
    // The plan is the bonus's word: with no planned wheel spin left a won retrigger ends it too.
    const bool planLeft = retriggerWinCount + 1 < static_cast<std::int32_t>(results().size());
    if (g->grade == 1 || (g->grade == 0 && !planLeft)) {
        StageAnalytics(*sd).SendPlotAnalytics(std::to_string(sd->gameId), "bonus",
                                              Lib::TextFormat::Format("{0} retrigger", sd->stageClassLevel),
                                              retriggerWinCount);
        retriggerWinCount = 0;
        wheelCoin = wheelFS = wheelBigBonus = wheelBonus1 = wheelBonus2 = 0;
        StartCoroutine(EndBonus());
    } else if (g->grade == 0) {
        EventBag::Trigger(EnumEvent::EvMs_Plot1);
        ++retriggerWinCount;
        const std::vector<StepResult>& plan = results();
        if (static_cast<std::size_t>(retriggerWinCount) < plan.size())
            currentSaveMoney = plan[static_cast<std::size_t>(retriggerWinCount)].bm;
        bonusState = BonusState::Wheel;
        KeepAtWheel();
        SetWheel();
    }
}

// ----- Prize games -----

void MultiBonusController::Ev_BonusEn() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    StopTotalEffect();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->enumStageState |= SS::Es_BonusGame;
    if (selectedgame && selectedgame.get() == retriggerGame.get()) {
        Ev_BonusRetriggerEn();
        return;
    }
    bonusState = BonusState::Wheel;
    sd->bonusGameLevel = 0;
    SettlePrize();
    FireMain(retriggerHash);
    // The screen's animation leads into the retrigger game; the controller starts it so play goes on
    // where a scene carries no such animation.
    StartCoroutine(Retrigger());
}

void MultiBonusController::Ev_BonusCoinGet() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    const BonusGame* g = selectedgame.get();
    if (!g) return;
    const std::int32_t won = g->totalMoney;
    StartTotalEffect();
    totalCor_ = StartCoroutine(BonusCoinGetCor(totalBonusMoney, won));
    totalBonusMoney += won;
    if (g == retriggerGame.get()) {
        if (Lib::GlobalData* gd = gData.get()) gd->changeCoin = won;
        if (StageSceneData* sd = sData.get()) sd->nonGetMoney = 0;
        if (won > 0) SendRetriggerCoin();
    } else {
        stepBonusMoney += won;
    }
}

void MultiBonusController::SendRetriggerCoin() {
    if (Lib::GlobalData* gd = gData.get()) (void)SettleRetriggerCoin(*gd);
}

void MultiBonusController::Ev_BonusLevelNext() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    ++currentBonusLevel;
    SetSelects(currentBonusLevel);
}

// ----- Free spins -----

void MultiBonusController::Ev_FreeSpinEn() {
    if (!gameObject() || !gameObject()->activeInHierarchy() || bonusState != BonusState::FreeSpin) return;
    StopSound(static_cast<int>(Lib::PlayType::BGM_FS));
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->FsResult(false, true);
    if (const Lib::GlobalData* gd = gData.get(); gd && gd->fs.autoClose) StartCoroutine(FreeSpinAutoClose());
    if (freespinResultText) StartCoroutine(CoinGetCor(freespinResultText, 0, sd->fsTotalMoney, totalMoneyChangeTime));
    StartCoroutine(FreeSpinTotal());
}

engine::Routine MultiBonusController::FreeSpinAutoClose() {
    co_await engine::WaitForSeconds(3.0f);
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    const engine::GameObject* popup = sd ? sd->FSPopup.get() : nullptr;
    if (popup && popup->activeSelf() && gd && gd->bigWin.autoClose) EndFreeSpin();
}

engine::Routine MultiBonusController::FreeSpinTotal() {
    const StageSceneData* sd = sData.get();
    if (!sd || sd->fsTotalMoney < 1) co_return;
    const std::int32_t won = sd->fsTotalMoney;
    co_await engine::WaitForSeconds(0.67f);
    co_await WaitNoPopup();
    StartTotalEffect();
    totalCor_ = StartCoroutine(BonusCoinGetCor(totalBonusMoney, won));
    totalBonusMoney += won;
    for (;;) {
        sd = sData.get();
        if (!sd || HasFlag(sd->enumStageState, SS::Es_Spin)) break;
        co_await engine::NextFrame{};
    }
    StopTotalEffect();
}

void MultiBonusController::EndFreeSpin() {
    // The result popup's button closes any run: only the wheel's own run is this bonus's to end, once.
    if (bonusState != BonusState::FreeSpin) return;
    StopSound(static_cast<int>(Lib::PlayType::BGM_FS));
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    if (engine::GameObject* popup = sd->FSPopup.get()) popup->SetActive(false);
    sd->FSResultClose();
    if (gd) gd->topState &= ~Lib::EnumTopState::Es_Popup;
    sd->enumStageState &= ~(SS::Es_Play | SS::Es_FS);
    sd->nextState &= ~SS::Es_FS;
    sd->enumGen = NormalGen(gd);
    if (static_cast<int>(sd->jsonRule_Engine.rule.bonusFS.type) == kExpandFreeSpins)
        sd->enumStageState &= ~SS::Es_ExpandSpin;
    sd->enumStageState &= ~SS::Es_HitAni;
    EventBag::Trigger(EnumEvent::EvEp_StopHighlight);
    sd->effectQueue.clear();
    StartCoroutine([](MultiBonusController* self) -> engine::Routine {
        co_await engine::WaitForSeconds(self->popupWaitTime);
        Show(self->disableNormalObject, false);
        if (StageSceneData* hub = self->sData.get()) hub->SetSpinbarAction(EnumSpinbarAction::Es_Ns);
        EventBag::Trigger(EnumEvent::EvPlay_ChangeNS);
    }(this));
    Ev_BonusEn();
}

// ----- The end -----

engine::Routine MultiBonusController::EndBonus() {
    co_await WaitNoPopup();
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    bonusState = BonusState::Result;
    // The wheel's own free spins are over; a run of the stage's own that brought the bonus is not, and its
    // next spin, the last maybe, must still count as one of the run.
    if (!InStageRun()) sd->preState &= ~SS::Es_FS;
    sd->enumGen = NormalGen(gData.get());
    engine::Log::Info(Lib::TextFormat::Format("plot bonusstate {0}", static_cast<int>(bonusState)));
    SetMainState(kStateEnd);
    Show(coinPopup, true);
    // The retrigger game raises no pay of its own: its consolation coin is paid here.
    const BonusGame* g = retriggerGame.get();
    const std::int32_t consolation = g ? g->totalMoney : 0;
    engine::Ref<BonusGame> keep = selectedgame;
    selectedgame = retriggerGame;
    Ev_BonusCoinGet();
    selectedgame = keep;
    if (coinText) co_await CoinGetCor(coinText, 0, consolation, 1.0f);
    co_await engine::WaitForSeconds(popupWaitTime / 2);
    StopTotalEffect();
    co_await engine::WaitForSeconds(popupWaitTime / 2 + 1.0f);
    Show(coinPopup, false);
    Lib::GlobalData* gd = gData.get();
    if (gd) {
        gd->topState |= Lib::EnumTopState::Es_Popup;
        if (totalBonusResultPopup) gd->PushPopup(&*totalBonusResultPopup);
    }
    PlaySound(static_cast<int>(Lib::PlayType::BGM_BonusEnd));
    if (engine::Text* t = totalResultText.get()) t->SetText(Lib::UtilString::BigMoneyFormat(totalBonusMoney, 6));
    Show(Dark, true);
    Show(totalResultPopup, true);
}

void MultiBonusController::CloseEndBonus() {
    if (bonusState != BonusState::Result) return;
    Lib::GlobalData* gd = gData.get();
    StageSceneData* sd = sData.get();
    if (!gd || !sd) return;
    gd->evTop_CoinChange = static_cast<float>(totalBonusMoney);
    gd->lastWin = totalBonusMoney;
    Show(Dark, false);
    StopSound(static_cast<int>(Lib::PlayType::BGM_Bonus));
    Show(totalResultPopup, false);
    if (totalBonusResultPopup && gd->PeekPopup() == &*totalBonusResultPopup) gd->PopupRemove(true);
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    sd->enumStageState |= SS::Es_Play | SS::Es_BonusGame;
    // Every prize was credited as it was won: the count-up presents the total and credits nothing more.
    gd->usr.uInfo.coin -= totalBonusMoney;
    gd->coinAniMoney = totalBonusMoney;
    finalCountPending_ = true;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    AdvanceNStep();
    // The retrigger game goes down with the bonus (a screen's animation may have done so already), so
    // the next bonus starts from a quiet screen.
    if (BonusGame* rg = retriggerGame.get()) rg->TakeDown();
    selectedgame = {};
    sd->suState.state &= ~kBonusRunningMark;
    bonusState = BonusState::None;
    if (gameObject()) gameObject()->SetActive(false);
}

void MultiBonusController::EvCa_PlayEn() {
    // Only the count-up of this bonus's total ends the bonus.
    if (!finalCountPending_) return;
    finalCountPending_ = false;
    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

void MultiBonusController::Ev_TotalMoney() {
    StartTotalEffect();
    totalCor_ = StartCoroutine(BonusCoinGetCor(totalBonusMoney, 0));
}

engine::Routine MultiBonusController::BonusCoinGetCor(std::int32_t start, std::int32_t add) {
    float elapsed = 0;
    const float duration = totalMoneyChangeTime;
    while (elapsed <= duration) {
        const float share = duration > 0 ? elapsed / duration : 1.0f;
        if (engine::Text* t = totalBonus.get())
            t->SetText(
                Lib::UtilString::MoneyFormat(start + static_cast<std::int64_t>(share * static_cast<float>(add))));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = totalBonus.get())
        t->SetText(Lib::UtilString::MoneyFormat(static_cast<std::int64_t>(start) + add));
}

void MultiBonusController::ResetBackground() {
    Show(Dark, true);
    if (BonusGame* g = retriggerGame.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
    Show(disableNormalObject, true);
}

// ----- Small steps -----

engine::Routine MultiBonusController::WaitNoPopup() {
    while (PopupOpen()) co_await engine::NextFrame{};
}

bool MultiBonusController::PopupOpen() const {
    const Lib::GlobalData* gd = gData.get();
    return gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
}

void MultiBonusController::SetMainState(int state) { SetInt(mainAnimator.get(), stateHash, state); }
void MultiBonusController::FireMain(int hash) { Trigger(mainAnimator.get(), hash); }
void MultiBonusController::FireWheel(int hash) { Trigger(wheelAnimator.get(), hash); }

void MultiBonusController::StartTotalEffect() {
    if (Play::Effect* fx = totalEffect.get()) fx->StartHighlight();
}

void MultiBonusController::StopTotalEffect() {
    if (Play::Effect* fx = totalEffect.get()) fx->StopHighlight();
}

void MultiBonusController::ShowTotal() {
    if (engine::Text* t = totalBonus.get()) t->SetText(Lib::UtilString::MoneyFormat(totalBonusMoney));
}

int MultiBonusController::LevelFactor() const {
    const Lib::GlobalData* gd = gData.get();
    return gd ? Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel) : 1;
}

std::int32_t MultiBonusController::Consolation() const {
    const StageSceneData* sd = sData.get();
    return MultiConsolation(rtFailCoin, sd ? sd->AvgTotalBet() : 0.0f, LevelFactor());
}

void MultiBonusController::SetPayRate(int index) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (index >= 0 && static_cast<std::size_t>(index) < sd->payRate.size())
        sd->currentPayRate = sd->payRate[static_cast<std::size_t>(index)];
    else engine::Log::Warning(Lib::TextFormat::Format("multi bonus: no pay rate {0}", index));
}

void MultiBonusController::SetSelects(int index) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (index >= 0 && static_cast<std::size_t>(index) < bonusSelects.size())
        sd->currentSelPer = bonusSelects[static_cast<std::size_t>(index)];
    else engine::Log::Warning(Lib::TextFormat::Format("multi bonus: no select percentages {0}", index));
}

void MultiBonusController::EnableGame(BonusGame* game) {
    if (!game) return;
    if (game->gameObject()) game->gameObject()->SetActive(true);
    game->SetEnabled(true);
}

} // namespace Tarvo::StageScene_v2::Bonus
