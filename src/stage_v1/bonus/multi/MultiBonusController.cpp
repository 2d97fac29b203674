#include "stage_v1/bonus/multi/MultiBonusController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/bonus/MultiBonusSetUp.h"
#include "stage_kernel/bonus/MultiWheel.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EnumWheelSlotType;
using Lib::EventBag;
using SS = EnumStageSceneState;

namespace {
const int kState = Hash("state");
const int kRetrigger = Hash("retrigger");
const int kStart = Hash("start");
const int kNext = Hash("next");
constexpr int kSoundMain = 1;
constexpr int kSoundFreeSpin = 2;
} // namespace

// Class-level, one copy a game thread: the simulator plays a stage on each of its threads.
std::vector<MultiBonusController::Step>& MultiBonusController::results() {
    thread_local std::vector<Step> steps;
    return steps;
}

int& MultiBonusController::retriggerWinMax() {
    thread_local int max = 0;
    return max;
}

// ----- Coming up and going -----

void MultiBonusController::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    // The clock's millisecond, or the game's seed when one is set: a seeded game lands the same segments.
    wheelRnd = engine::SysRandom(Lib::SeedMillisecond());
    if (engine::GameObject* go = totalResultPopup.get()) {
        StageKernel::PickBonus::BonusGame::BonusResultPopup p;
        p.popupani = go->GetComponent<engine::Animator>();
        p.closeButton = go->GetComponentInChildren<engine::Button>(true);
        totalBonusResultPopup = p;
    }
    sceneUnloadedId_ = engine::Engine::Get().scenes().AddSceneUnloaded(
        [ref = engine::Ref<MultiBonusController>(this)](const engine::Scene& scene) {
            if (MultiBonusController* self = ref.get()) self->OnChangeScene(scene.name);
        });
    EventRegister();
    // The in-app server's reply to the wheel draw hands its steps over through the hub.
    if (StageSceneData* sd = sData.get())
        if (StageHubActs* acts = sd->GetComponent<StageHubActs>())
            acts->seams.setMultiBonus = [](const std::vector<Step>& steps, int max) {
                results() = steps;
                retriggerWinMax() = max;
            };
}

void MultiBonusController::Start() {
    StageKernel::PickBonus::NumberMultiBonusGames(bonusGames, retriggerGame);
    if (Play::Effect* fx = totalEffect.get()) fx->InitAtOrigin();
    StageKernel::PickBonus::MountMultiBonusRoot(bonusRoot.get(), gData.get());
    isInit = true;
    if (gameObject()) gameObject()->SetActive(false);
}

void MultiBonusController::OnEnable() {
    if (!isInit) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
        return;
    }
    Entry();
}

void MultiBonusController::OnDestroy() {
    if (quitting_) return;
    EventUnRegister();
    if (sceneUnloadedId_ >= 0) engine::Engine::Get().scenes().RemoveSceneUnloaded(sceneUnloadedId_);
    sceneUnloadedId_ = -1;
}

void MultiBonusController::EventRegister() {
    if (listening_) return;
    listening_ = true;
    EventBag::AddListening(EnumEvent::Ev_EndWheel, this, &MultiBonusController::Ev_EndWheel);
    EventBag::AddListening(EnumEvent::Ev_BonusEn, this, &MultiBonusController::Ev_BonusEn);
    EventBag::AddListening(EnumEvent::Ev_BonusCoinGet, this, &MultiBonusController::Ev_BonusCoinGet);
    EventBag::AddListening(EnumEvent::Ev_BonusRetriggerEn, this, &MultiBonusController::Ev_RetriggerEn);
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &MultiBonusController::Ev_FreeSpinEn);
    EventBag::AddListening(EnumEvent::Ev_TotalMoney, this, &MultiBonusController::Ev_TotalMoney);
    EventBag::AddListening(EnumEvent::Ev_ImportPlot, this, &MultiBonusController::Ev_ImportPlot);
    EventBag::AddListening(EnumEvent::Ev_ExportPlot, this, &MultiBonusController::Ev_ExportPlot);
    EventBag::AddListening(EnumEvent::Ev_ExternalBonus, this, &MultiBonusController::SetExternalData);
    EventBag::AddListening(EnumEvent::Ev_BonusLevelNext, this, &MultiBonusController::Ev_BonusLevelNext);
    EventBag::AddListening(EnumEvent::EvNgPl_Check, this, &MultiBonusController::EvNgPl_Check);
}

void MultiBonusController::EventUnRegister() {
    if (!listening_) return;
    listening_ = false;
    EventBag::RemoveListening(EnumEvent::Ev_EndWheel, this, &MultiBonusController::Ev_EndWheel);
    EventBag::RemoveListening(EnumEvent::Ev_BonusEn, this, &MultiBonusController::Ev_BonusEn);
    EventBag::RemoveListening(EnumEvent::Ev_BonusCoinGet, this, &MultiBonusController::Ev_BonusCoinGet);
    EventBag::RemoveListening(EnumEvent::Ev_BonusRetriggerEn, this, &MultiBonusController::Ev_RetriggerEn);
    EventBag::RemoveListening(EnumEvent::Ev_FreeSpinEn, this, &MultiBonusController::Ev_FreeSpinEn);
    EventBag::RemoveListening(EnumEvent::Ev_TotalMoney, this, &MultiBonusController::Ev_TotalMoney);
    EventBag::RemoveListening(EnumEvent::Ev_ImportPlot, this, &MultiBonusController::Ev_ImportPlot);
    EventBag::RemoveListening(EnumEvent::Ev_ExportPlot, this, &MultiBonusController::Ev_ExportPlot);
    EventBag::RemoveListening(EnumEvent::Ev_ExternalBonus, this, &MultiBonusController::SetExternalData);
    EventBag::RemoveListening(EnumEvent::Ev_BonusLevelNext, this, &MultiBonusController::Ev_BonusLevelNext);
    EventBag::RemoveListening(EnumEvent::EvNgPl_Check, this, &MultiBonusController::EvNgPl_Check);
}

void MultiBonusController::OnChangeScene(const std::string& scene) {
    if (scene == Lib::GlobalData::stageLoad) return;
    EventUnRegister();
    if (sceneUnloadedId_ >= 0) engine::Engine::Get().scenes().RemoveSceneUnloaded(sceneUnloadedId_);
    sceneUnloadedId_ = -1;
    // The bonus's screen lives under the lasting top canvas: it goes with the stage.
    if (engine::Transform* root = bonusRoot.get())
        if (root->gameObject()) engine::Engine::Get().Destroy(root->gameObject());
}

// ----- Helpers -----

Lib::StageAdd500* MultiBonusController::Add500() const {
    StageSceneData* sd = sData.get();
    Lib::UserStageClass* rc = sd && sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
    if (!rc) return nullptr;
    if (!rc->sAdd) rc->sAdd = Lib::StageAdd{Lib::StageAdd500{}};
    return std::get_if<Lib::StageAdd500>(&*rc->sAdd);
}

Lib::StageExt* MultiBonusController::Ext() const {
    StageSceneData* sd = sData.get();
    Lib::UserStageClass* rc = sd && sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
    if (!rc) return nullptr;
    if (!rc->sExt) rc->sExt.emplace();
    return &*rc->sExt;
}

std::vector<MultiBonusController::Step>& MultiBonusController::Steps() {
    std::vector<Step>& steps = results();
    // After a restart the list is empty; the unplayed steps are the room record's.
    if (steps.empty())
        if (const Lib::StageAdd500* add = Add500()) steps = add->wResult;
    return steps;
}

void MultiBonusController::TakeStep() {
    std::vector<Step>& steps = Steps();
    if (steps.empty()) return;
    steps.erase(steps.begin());
    // The room record keeps the unplayed steps, as the server's copy does: a step played is gone from
    // both, or a later bonus (or a restart) would play it again.
    if (Lib::StageAdd500* add = Add500(); add && !add->wResult.empty()) add->wResult.erase(add->wResult.begin());
}

void MultiBonusController::SetState(int state) { SetInt(mainAnimator.get(), kState, state); }

void MultiBonusController::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

void MultiBonusController::ShowTotal() {
    shownTotal_ = totalBonusMoney;
    if (engine::Text* t = totalBonus.get()) t->SetText(Lib::UtilString::MoneyFormat(totalBonusMoney));
}

void MultiBonusController::SendStep(int ty, std::int64_t lastWin) {
    if (Lib::GlobalData* gd = gData.get()) gd->lastWin = lastWin;
    Lib::SendAct(gData.get(), Lib::kActBonusWheel, {.ty = ty});
}

void MultiBonusController::RaiseRetriggerBag(int by) {
    Lib::StageAdd500* add = Add500();
    const int i = retriggerWinMax();
    if (add && i >= 0 && static_cast<std::size_t>(i) < add->rtSelCnt.size())
        add->rtSelCnt[static_cast<std::size_t>(i)] += by;
}

engine::Routine MultiBonusController::CoinGetCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t add,
                                                 float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        const auto shown = start + static_cast<std::int64_t>(static_cast<double>(elapsed) / duration *
                                                             static_cast<double>(add));
        if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(shown));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    if (engine::Text* t = text.get()) t->SetText(Lib::UtilString::MoneyFormat(start + add));
}

engine::Routine MultiBonusController::BonusCoinGetCor(std::int64_t start, std::int64_t add, float duration) {
    StartTotalEffect();
    co_await CoinGetCor(totalBonus, start, add, duration);
    shownTotal_ = start + add;
}

// ----- The bonus's start and the wheel -----

void MultiBonusController::Entry() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundMain);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    hitBonus = false;
    sd->stageSceneState |= SS::Es_BonusGame;
    sd->stageSceneState &= ~SS::Es_Play;
    sd->suState.state &= ~kBonusRunningMark;
    fsMoney = mul = 0;
    // A restored result still owes its last coin.
    if (!isImport) lastCoin = 0;
    sd->RemoveHitState(EnumStageHitState::Es_BonusCurrent);
    if (isImport) {
        if (bonusState == BonusState::Result) {
            isImport = false;
            return;
        }
        if (bonusState != BonusState::Wheel) {
            ShowTotal();
            StartCoroutine(ImportCor());
            return;
        }
    }
    StartCoroutine(BonusStart());
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine MultiBonusController::BonusStart() {
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
    wheelcount = bno = 0;
    for (;;) {
        const StageSceneData* sd = sData.get();
        const Lib::GlobalData* gd = gData.get();
        const bool busy = (sd && Lib::HasFlag(sd->stageSceneState, SS::Es_Bigwin)) ||
                          (gd && Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup));
        if (!busy) break;
        co_await engine::NextFrame{};
    }
    if (!isImport) totalBonusMoney = retriggerWinCount = 0, stepBonusMoney = 0;
    retriggerDue_ = false;
    const std::vector<Step>& steps = Steps();
    if (!steps.empty()) {
        if (Lib::StageExt* ext = Ext()) ext->step = steps.front().gty;
        currentSaveMoney = steps.front().bm;
    }
    ShowTotal();
    bonusState = BonusState::Wheel;
    SetState(isImport ? 3 : 1);
    StartCoroutine(InitWheel());
}

engine::Routine MultiBonusController::InitWheel() {
    SetWheel();
    co_await engine::WaitForSeconds(1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(wheelAnimator.get(), kStart);
    co_await engine::WaitForSeconds(0.67f);
    SetActive(disableNormalObject, false);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(wheelAnimator.get(), kNext);
    if (Lib::Wheel2* w = wheel.get()) w->spin = true;
    if (isImport) {
        ProgressAdd(0.2f);
        isImport = false;
    }
}

int MultiBonusController::TargetSegment(int kind) {
    return StageKernel::PickBonus::MultiTargetSegment(kind, [this](int n) { return wheelRnd.Next(0, n); });
}

void MultiBonusController::SetWheel() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusGameLevel = 0;
    const BonusHub hub(sd, gData.get());
    float m = hub.MinReward();
    if (sd->nStep >= 0 && !sd->nTbm.empty()) m = static_cast<float>(sd->nTbm.front());
    if (Lib::Wheel2* w = wheel.get()) {
        std::size_t coin = 0;
        for (int& amount : w->amounts) {
            if (amount <= 0) continue;
            const std::size_t pos = coin < wCoinSlotPos.size()
                                        ? static_cast<std::size_t>(std::max(wCoinSlotPos[coin], 0))
                                        : coin;
            const float ratio = pos < wheelCoinRatio.size() ? wheelCoinRatio[pos] : 0.0f;
            amount = std::max(1, Lib::UtilNumber::CutNumberHead(m * ratio, 3));
            ++coin;
        }
    }
    const std::vector<Step>& steps = Steps();
    // No step to play: the wheel is not set (the bonus waits for the server's steps).
    if (steps.empty()) return;
    wheelResult = steps.front().gty;
    const int target = TargetSegment(wheelResult);
    if (static_cast<EnumWheelSlotType>(wheelResult) == EnumWheelSlotType::FreeSpin)
        Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    if (static_cast<EnumWheelSlotType>(wheelResult) != EnumWheelSlotType::Coin) {
        bno += wheelResult * Lib::UtilNumber::Pow(10, wheelcount);
        ++wheelcount;
    }
    if (Lib::Wheel2* w = wheel.get()) {
        if (w->gameObject()) w->gameObject()->SetActive(true);
        w->Init(target);
    }
}

void MultiBonusController::Ev_EndWheel() { StartCoroutine(EndWheel()); }

engine::Routine MultiBonusController::Announce(engine::Ref<engine::Animator> ment) {
    co_await engine::WaitForSeconds(0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    Activate(ment.get());
    co_await engine::WaitForSeconds(2.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* a = ment.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

engine::Routine MultiBonusController::EndWheel() {
    Lib::Wheel2* w = wheel.get();
    if (!w) co_return;
    const int s = w->selectedSlot;
    const EnumWheelSlotType type = s >= 0 && static_cast<std::size_t>(s) < w->slotTypes.size()
                                       ? w->slotTypes[static_cast<std::size_t>(s)]
                                       : EnumWheelSlotType::Coin;
    const int value = s >= 0 && static_cast<std::size_t>(s) < w->amounts.size()
                          ? w->amounts[static_cast<std::size_t>(s)]
                          : 0;
    selectedgame = {};
    engine::Ref<engine::Animator> ment;
    switch (type) {
    case EnumWheelSlotType::Coin: bonusState = BonusState::Retrigger; break;
    case EnumWheelSlotType::Jackpot:
        ment = jackpotMent;
        bonusState = BonusState::BigBonus;
        break;
    case EnumWheelSlotType::Bonus: {
        const int k = -value - 1;
        if (k >= 0 && static_cast<std::size_t>(k) < bonusMent.size()) ment = bonusMent[static_cast<std::size_t>(k)];
        bonusState = value == -2 ? BonusState::Armory : BonusState::Princess;
        break;
    }
    case EnumWheelSlotType::FreeSpin:
        ment = freeSpinMent;
        bonusState = BonusState::FreeSpin;
        break;
    case EnumWheelSlotType::Ticket: break;
    }
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    co_await engine::WaitForSeconds(3.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    SetState(3);
    Trigger(wheelAnimator.get(), kNext);
    if (ment) co_await Announce(ment);
    else co_await engine::WaitForSeconds(1.0f);
    if ((w = wheel.get()) && w->gameObject()) w->gameObject()->SetActive(false);
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    switch (type) {
    case EnumWheelSlotType::Coin:
        TakeStep();
        StartCoroutine(BonusCoinGetCor(shownTotal_, value, totalMoneyChangeTime));
        totalBonusMoney += value;
        stepBonusMoney = value;
        SendStep(1, value);
        stepBonusMoney = 0;
        // The server holds the prize now: the saved total takes it in at once, or a game killed before the
        // next save would show a total short of what it pays.
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        StartCoroutine(PopupPlay(coinPopup, value));
        break;
    case EnumWheelSlotType::Ticket: StartCoroutine(PopupPlay(ticketPopup, 0)); break;
    case EnumWheelSlotType::Jackpot: ChooseGame(BonusState::BigBonus, 0); break;
    case EnumWheelSlotType::Bonus:
        EventBag::Trigger(value == -1 ? EnumEvent::EvMs_Plot3 : EnumEvent::EvMs_Plot2);
        ChooseGame(bonusState, 0);
        break;
    case EnumWheelSlotType::FreeSpin:
        if (sd->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand) sd->expandSpin = true;
        sd->fsCnt = sd->fsMax = freeSpinCount;
        SetActive(disableNormalObject, true);
        SetState(6);
        sd->stageSceneState |= SS::Es_Play;
        sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
        sd->SetHitState(EnumStageHitState::Es_ScatterCurrent);
        MarkPrizeRun();
        EventBag::Trigger(EnumEvent::EvPlay_ChangeFS);
        break;
    }
    if (selectedgame) StartPickGame();
}

// The pick game of a prize state: its share values, pay rate and bonus level.
void MultiBonusController::ChooseGame(BonusState state, int saveLevel) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const auto rate = [sd](std::size_t i) { return i < sd->payRate.size() ? sd->payRate[i] : 0.0f; };
    const auto selects = [this](std::size_t i) {
        return i < bonusSelects.size() ? bonusSelects[i] : std::vector<float>{};
    };
    const auto game = [this](std::size_t i) {
        return i < bonusGames.size() ? bonusGames[i] : engine::Ref<BonusGame>{};
    };
    switch (state) {
    case BonusState::BigBonus:
        currentBonusLevel = 0;
        sd->bonusGameLevel = 4;
        sd->currentSelPer = selects(0);
        selectedgame = game(2);
        sd->currentPayRate = rate(4);
        if (Lib::Wheel2* w = wheel.get()) w->ClearJackpot();
        break;
    case BonusState::Princess:
        currentBonusLevel = 1;
        sd->bonusGameLevel = 1;
        sd->currentPayRate = rate(1);
        selectedgame = game(0);
        sd->currentSelPer = selects(1);
        break;
    case BonusState::Armory:
        currentBonusLevel = 2;
        sd->bonusGameLevel = 2;
        sd->currentPayRate = rate(2);
        selectedgame = game(1);
        sd->currentSelPer = selects(static_cast<std::size_t>(2 + std::max(saveLevel, 0)));
        break;
    default: break;
    }
}

void MultiBonusController::StartPickGame() {
    BonusGame* g = selectedgame.get();
    if (!g) return;
    if (g->gameObject()) g->gameObject()->SetActive(true);
    g->SetEnabled(true);
    if (Lib::StageExt* ext = Ext()) ext->bm = static_cast<int>(std::min<std::int64_t>(currentSaveMoney, INT32_MAX));
    g->Init();
    SetState(4);
}

engine::Routine MultiBonusController::PopupPlay(engine::Ref<engine::GameObject> popup, std::int64_t add) {
    SetActive(popup, true);
    engine::Text* text = popup ? popup->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (text) {
        co_await CoinGetCor(engine::Ref<engine::Text>(text), 0, add, 1.0f);
        co_await engine::WaitForSeconds(1.0f);
    } else {
        co_await engine::WaitForSeconds(popupWaitTime);
    }
    SetActive(popup, false);
    StopTotalEffect();
    co_await Lib::UtilRoutine::WaitPopup();
    Retrigger();
    co_await engine::WaitForSeconds(0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(mainAnimator.get(), kRetrigger);
}

engine::Routine MultiBonusController::BonusReset(engine::Ref<BonusGame> game) {
    if (!game) co_return;
    game->StartCoroutine(game->DisableBonus());
    // Switched off at once: while it leaves the screen, the retrigger game's picks and level end are not
    // its own (a quick pick would otherwise end it a second time, with a second result popup).
    game->SetEnabled(false);
    co_await engine::WaitForSeconds(0.5f);
    if (BonusGame* g = game.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
}

void MultiBonusController::SetupRetrigger() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    selectedgame = retriggerGame;
    const BonusHub hub(sd, gData.get());
    retriggerSelects = {0, rtFailCoin * hub.AvgTotalBet() * static_cast<float>(hub.PlayerLevel())};
    sd->currentSelPer = retriggerSelects;
    sd->manipulate = true;
    sd->bigbonusWin = retriggerWinCount < retriggerWinMax();
    bonusState = BonusState::Retrigger;
    retriggerDue_ = false;
    if (BonusGame* g = retriggerGame.get()) {
        g->SetEnabled(true);
        g->istrigger = true;
        if (g->gameObject()) g->gameObject()->SetActive(true);
    }
}

void MultiBonusController::Retrigger() {
    // The retrigger game comes after a prize: once the last one was lost (the total shows) or while one
    // waits for its pick, a late call from the bonus screen (a pick quicker than its transition) starts
    // none, or the bonus would turn its wheel again after its end.
    const bool running = bonusState == BonusState::Retrigger && selectedgame && selectedgame == retriggerGame;
    if (bonusState == BonusState::Result || bonusState == BonusState::None || running) return;
    if (selectedgame && selectedgame != retriggerGame) StartCoroutine(BonusReset(selectedgame));
    SetupRetrigger();
    if (BonusGame* g = retriggerGame.get()) g->Init();
}

void MultiBonusController::Ev_RetriggerEn() {
    StageSceneData* sd = sData.get();
    BonusGame* g = retriggerGame.get();
    if (!sd || !g) return;
    sd->manipulate = false;
    sd->bonusGameLevel = 0;
    // A retrigger game won with no step left to put on the wheel ends the bonus as a lost one does: the
    // wheel has nothing to turn to.
    const bool lost = g->grade == 1 || (g->grade == 0 && Steps().empty());
    if (lost) {
        lastCoin = g->totalMoney;
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "bonus", "retrigger",
                                              retriggerWinCount);
        retriggerWinCount = 0;
        StartCoroutine(EndBonus());
    } else if (g->grade == 0) {
        EventBag::Trigger(EnumEvent::EvMs_Plot1);
        ++retriggerWinCount;
        const std::vector<Step>& steps = Steps();
        if (!steps.empty()) {
            if (Lib::StageExt* ext = Ext()) ext->step = steps.front().gty;
            currentSaveMoney = steps.front().bm;
        }
        bonusState = BonusState::Wheel;
        StartCoroutine(RestartWheel());
    }
}

engine::Routine MultiBonusController::RestartWheel() {
    SetWheel();
    EventBag::Trigger(EnumEvent::Ev_SaveStateLocal);
    SetState(2);
    co_await engine::WaitForSeconds(1.2f);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(wheelAnimator.get(), kStart);
    co_await engine::WaitForSeconds(0.67f);
    if (BonusGame* g = retriggerGame.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
    co_await Lib::UtilRoutine::WaitPopup();
    if (Lib::Wheel2* w = wheel.get()) {
        if (engine::SpriteRenderer* arrow = w->arrow.get(); arrow && arrow->gameObject())
            arrow->gameObject()->SetActive(true);
        Trigger(wheelAnimator.get(), kNext);
        w->spin = true;
    }
}

void MultiBonusController::Ev_BonusCoinGet() {
    BonusGame* g = selectedgame.get();
    if (!g) return;
    const std::int64_t a = g->totalMoney;
    StartCoroutine(BonusCoinGetCor(shownTotal_, a, totalMoneyChangeTime));
    totalBonusMoney += a;
    if (g == retriggerGame.get()) {
        if (Lib::GlobalData* gd = gData.get()) gd->changeCoin = static_cast<int>(a);
        if (StageSceneData* sd = sData.get()) sd->nonGetMoney = 0;
        stepBonusMoney = a;
    } else {
        stepBonusMoney += a;
    }
}

void MultiBonusController::Ev_BonusEn() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    StopTotalEffect();
    sd->stageSceneState |= SS::Es_BonusGame;
    if (selectedgame && selectedgame == retriggerGame) {
        Ev_RetriggerEn();
        return;
    }
    TakeStep();
    if (bonusState != BonusState::FreeSpin) {
        BonusHub(sd, gData.get()).TakeMoney(stepBonusMoney);
        mul = std::max(mul, sd->udpAnalyticsData.mul);
    }
    bonusState = BonusState::Wheel;
    sd->bonusGameLevel = 0;
    if (Lib::GlobalData* gd = gData.get())
        gd->collectWinMoney = static_cast<int>(std::min<std::int64_t>(stepBonusMoney, INT32_MAX));
    SendStep(1, stepBonusMoney);
    stepBonusMoney = 0;
    // The server holds the game's coins now: kept at once, or a game killed before the next save would come
    // back in the settled game and settle it again on the next step.
    retriggerDue_ = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    Trigger(mainAnimator.get(), kRetrigger);
}

void MultiBonusController::Ev_BonusLevelNext() {
    StageSceneData* sd = sData.get();
    if (!sd || !gameObject() || !gameObject()->activeInHierarchy()) return;
    ++currentBonusLevel;
    if (currentBonusLevel >= 0 && static_cast<std::size_t>(currentBonusLevel) < bonusSelects.size())
        sd->currentSelPer = bonusSelects[static_cast<std::size_t>(currentBonusLevel)];
}

void MultiBonusController::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd || !Lib::HasFlag(sd->hitState, EnumStageHitState::Es_BonusHit)) return;
    hitBonus = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// ----- Free spins -----

void MultiBonusController::Ev_FreeSpinEn() {
    StageSceneData* sd = sData.get();
    // Only the wheel's own free spins end here; a scatter's run has its own result.
    if (!sd || bonusState != BonusState::FreeSpin) return;
    Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundFreeSpin);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    PlaySound(kSoundBonusEnd);
    if (engine::GameObject* popup = sd->FSPopup.get()) popup->SetActive(true);
    if (Lib::GlobalData* gd = gData.get()) {
        gd->topState |= Lib::EnumTopState::Es_Popup;
        if (sd->fsResultPopup) gd->PushPopup(sd->fsResultPopup.get());
        if (gd->fs.autoClose) StartCoroutine(FSAutoClose());
    }
    StartCoroutine(CoinGetCor(freespinResultText, 0, sd->fsTotalMoney, totalMoneyChangeTime));
    const int lev = BonusHub(sd, gData.get()).PlayerLevel();
    sd->udpAnalyticsData.minReward = sd->fsTotalMoney / lev * 10;
    stepBonusMoney = sd->fsTotalMoney;
    if (Lib::GlobalData* gd = gData.get()) gd->ty = 1, gd->actID = Lib::kActBonusWheel;
    StartCoroutine(PlayTotalMoney());
    sd->stageSceneState |= SS::Es_BonusGame;
}

engine::Routine MultiBonusController::FSAutoClose() {
    const Lib::GlobalData* gd = gData.get();
    co_await engine::WaitForSeconds(gd ? gd->fs.autoCloseTi : 5.0f);
    const StageSceneData* sd = sData.get();
    gd = gData.get();
    if (sd && sd->FSPopup && sd->FSPopup->activeSelf() && gd && gd->bigWin.autoClose) EndFreeSpin();
}

void MultiBonusController::MarkPrizeRun() {
    StageSceneData* sd = sData.get();
    if (auto* cycle = sd ? dynamic_cast<Play::Engine_Std*>(sd->engine.get()) : nullptr) cycle->bonusRun_ = true;
}

void MultiBonusController::EndFreeSpin() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    // The free-spin result's button closes a scatter's run too: that run is not this bonus's step.
    if (!sd || bonusState != BonusState::FreeSpin) return;
    Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundFreeSpin);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    if (engine::GameObject* popup = sd->FSPopup.get()) popup->SetActive(false);
    if (gd && gd->PeekPopup()) (void)gd->PopupRemove(true);
    if (gd) gd->topState &= ~Lib::EnumTopState::Es_Popup;
    sd->stageSceneState &= ~(SS::Es_Play | SS::Es_FS);
    sd->nextState &= ~SS::Es_FS;
    sd->enumGen = gd && gd->usr.uExt.boCnt >= 1 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    if (sd->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand) sd->expandSpin = false;
    sd->stageSceneState &= ~SS::Es_HitAni;
    EventBag::Trigger(EnumEvent::EvEp_StopHighlight);
    sd->effectQueue.clear();
    StartCoroutine(EndFreeSpinCor());
    Ev_BonusEn();
}

engine::Routine MultiBonusController::EndFreeSpinCor() {
    co_await engine::WaitForSeconds(popupWaitTime);
    SetActive(disableNormalObject, false);
    if (StageSceneData* sd = sData.get()) sd->SetSpinbarAction(EnumSpinbarAction::Es_Fs);
    EventBag::Trigger(EnumEvent::EvPlay_ChangeNS);
}

void MultiBonusController::Ev_TotalMoney() { StartCoroutine(PlayTotalMoney()); }

engine::Routine MultiBonusController::PlayTotalMoney() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const int d = sd->fsTotalMoney;
    if (d < 1) co_return;
    const BonusHub hub(sd, gData.get());
    const float avg = hub.AvgTotalBet();
    if (avg > 0)
        fsMoney += static_cast<int>(std::nearbyint(static_cast<float>(d) / avg / static_cast<float>(hub.PlayerLevel()) *
                                                   static_cast<float>(sd->lineCount) * 10.0f));
    co_await engine::WaitForSeconds(0.67f);
    co_await Lib::UtilRoutine::WaitPopup();
    StartCoroutine(BonusCoinGetCor(shownTotal_, d, totalMoneyChangeTime));
    totalBonusMoney += d;
    while ((sd = sData.get()) && !Lib::HasFlag(sd->stageSceneState, SS::Es_Spin)) co_await engine::NextFrame{};
    StopTotalEffect();
}

// ----- The total result -----

void MultiBonusController::PayResult() {
    if (Lib::GlobalData* gd = gData.get()) gd->topState |= Lib::EnumTopState::Es_Popup;
    if (Lib::GlobalData* gd = gData.get(); gd && totalBonusResultPopup) gd->PushPopup(&*totalBonusResultPopup);
    PlaySound(kSoundBonusEnd);
    if (engine::Text* t = totalResultText.get()) t->SetText(Lib::UtilString::BigMoneyFormat(totalBonusMoney, 6));
    SendStep(2, lastCoin);
    // The server has paid the last coin with the steps' coins: a restore in the result pays nothing again.
    lastCoin = 0;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    SetActive(totalResultPopup, true);
}

engine::Routine MultiBonusController::EndBonus() {
    co_await Lib::UtilRoutine::WaitPopup();
    StageSceneData* sd = sData.get();
    bonusState = BonusState::Result;
    if (sd) {
        sd->preState &= ~SS::Es_FS;
        const Lib::GlobalData* gd = gData.get();
        sd->enumGen = gd && gd->usr.uExt.boCnt >= 1 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    }
    engine::Log::Info(Lib::TextFormat::Format("plot bonusstate {0}", static_cast<int>(bonusState)));
    SetState(5);
    SetActive(coinPopup, true);
    Ev_BonusCoinGet();
    const std::int64_t last = retriggerGame ? retriggerGame->totalMoney : 0;
    StartCoroutine(CoinGetCor(coinText, 0, last, 1.0f));
    co_await engine::WaitForSeconds(popupWaitTime * 0.5f);
    StopTotalEffect();
    co_await engine::WaitForSeconds(popupWaitTime * 0.5f + 1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    SetActive(coinPopup, false);
    // The lost retrigger game leaves with its coin: left on, it would hear the next bonus's level ends as
    // its own and end that bonus at its first prize game.
    if (BonusGame* g = retriggerGame.get()) {
        g->SetEnabled(false);
        if (g->gameObject()) g->gameObject()->SetActive(false);
    }
    PayResult();
    if ((sd = sData.get())) std::fill(sd->spinCounts.begin(), sd->spinCounts.end(), 0);
}

void MultiBonusController::CloseEndBonus() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd || bonusState != BonusState::Result) return;
    const BonusHub hub(sd, gd);
    if (sd->nStep == -1) {
        const float avg = hub.AvgTotalBet();
        sd->udpAnalyticsData.tbm = avg > 0 ? static_cast<std::int64_t>(
                                                 std::nearbyint(static_cast<float>(totalBonusMoney) / avg *
                                                                static_cast<float>(sd->lineCount) /
                                                                static_cast<float>(hub.PlayerLevel()) * 10.0f))
                                           : 0;
        sd->bonusGameLevel = bno;
        sd->udpAnalyticsData.mul = mul;
        sd->udpAnalyticsData.minReward = fsMoney / 10;
        StageAnalytics(*sd).SendStageUdpAnalytics(1, bno, false);
    } else {
        sd->udpAnalyticsData.ResetPlot();
    }
    wheelcount = bno = fsMoney = mul = 0;
    gd->evTop_CoinChange = static_cast<float>(totalBonusMoney);
    gd->lastWin = totalBonusMoney;
    SetActive(Dark, false);
    Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundBonusMusic);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    SetActive(totalResultPopup, false);
    if (totalBonusResultPopup && gd->PeekPopup() == &*totalBonusResultPopup) (void)gd->PopupRemove(true);
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    sd->stageSceneState |= SS::Es_Play | SS::Es_BonusGame;
    // The server's reply already holds the total: the count-up takes it off and credits it back as it shows.
    gd->coinAniMoney = totalBonusMoney;
    gd->usr.uInfo.coin -= totalBonusMoney;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    sd->nStep = -1;
    if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
    if (Lib::StageAdd500* add = Add500()) {
        RaiseRetriggerBag(-1);
        const bool empty = std::none_of(add->rtSelCnt.begin(), add->rtSelCnt.end(), [](int c) { return c > 0; });
        if (empty) add->rtSelCnt = rtResultSrc;
    }
    // The retrigger game goes down with the bonus (its screen may have done so already).
    if (BonusGame* rg = retriggerGame.get()) rg->TakeDown();
    selectedgame = {};
    sd->suState.state &= ~kBonusRunningMark;
    bonusState = BonusState::None;
    if (gameObject()) gameObject()->SetActive(false);
}

void MultiBonusController::StartTotalEffect() {
    if (Play::Effect* fx = totalEffect.get()) fx->StartHighlight();
}

void MultiBonusController::StopTotalEffect() {
    if (Play::Effect* fx = totalEffect.get()) fx->StopHighlight();
}

void MultiBonusController::SpinWheel() { SetState(1); }

void MultiBonusController::ResetBackground() {
    SetActive(Dark, true);
    if (BonusGame* g = retriggerGame.get(); g && g->gameObject()) g->gameObject()->SetActive(false);
    SetActive(disableNormalObject, true);
}

} // namespace Tarvo::StageScene::Bonus
