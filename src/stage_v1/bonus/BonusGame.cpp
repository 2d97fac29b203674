#include "stage_v1/bonus/BonusGame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilString;
using SS = EnumStageSceneState;

namespace {
const int kLevel = Hash("level");
const int kDisappear = Hash("disappear");
constexpr int kBonusRunningMark = 2; // the mark of a running bonus in the saved user state

template <class P>
void BuildPopup(const engine::Ref<engine::GameObject>& popup, std::optional<P>& out) {
    engine::GameObject* go = popup.get();
    if (!go) return;
    P p;
    p.popupani = go->GetComponent<engine::Animator>();
    p.closeButton = go->GetComponentInChildren<engine::Button>(true);
    out = p;
}
} // namespace

std::function<bool()>& BonusGame::LoadingGaugeFull() {
    static std::function<bool()> full;
    return full;
}

int BonusGame::Saturated(int total, int add) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + add;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

void BonusGame::AddWin(int coins) {
    totalMoney = Saturated(totalMoney, coins);
    addedMoney = coins;
}

int BonusGame::ResultMoney() const {
    const float m = multiplier == 0 ? 1.0f : multiplier;
    const double product = static_cast<double>(m) * static_cast<double>(totalMoney);
    return static_cast<int>(std::clamp<double>(std::trunc(product), INT_MIN, INT_MAX));
}

// ----- Coming up and going -----

void BonusGame::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    TakeStartPopup();
    if (gameObject()) gameObject()->SetActive(false);
    if (resetTimeText) maxDateTime = std::chrono::seconds(static_cast<std::int64_t>(maxTime * 60.0f));
    SetupGaugeDisplay();
    BuildPopup(resultPopup, bonusResultPopup);
    if (miniResultPopup) BuildPopup(miniResultPopup, bigResultPopup);
}

void BonusGame::OnDestroy() { DropOwnPopups(); }

void BonusGame::EndHitAni() {
    if (StageSceneData* sd = sData.get()) sd->stageSceneState &= ~SS::Es_HitAni;
}

int BonusGame::BonusPay() const {
    const StageSceneData* sd = sData.get();
    return sd ? sd->bonusPay : 0;
}

StageKernel::PickBonus::GameLevel* BonusGame::LevelAt(int i) const { return Level(i); }

int BonusGame::LevelCount() const { return static_cast<int>(gameLevels.size()); }

StageKernel::PickBonus::GameLevel* BonusGame::SpecialLevel() const { return miniJackpotLevel.get(); }

GameLevel* BonusGame::Level(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= gameLevels.size()) return nullptr;
    return gameLevels[static_cast<std::size_t>(i)].get();
}

bool BonusGame::IsMiniLevel(const GameLevel* level) const {
    return level && miniJackpotLevel && level == static_cast<const GameLevel*>(miniJackpotLevel.get());
}

GameLevel* BonusGame::LevelInPlay() const {
    if (playMini || isMini) return miniJackpotLevel.get();
    if (pageChangeType == EnumBonusNextType::Repeat) return Level(0);
    return CurrentLevel();
}

void BonusGame::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

engine::Routine BonusGame::WaitLoadingGauge() {
    // Bounded: a loading scene that never reports its bar full does not keep the game waiting.
    float waited = 0;
    while (LoadingGaugeFull() && !LoadingGaugeFull()() && waited < kLoadingWaitLimit) {
        waited += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

// ----- Starting a game -----

void BonusGame::Ev_StartBonus() {
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd) return;
    BonusHub(sd, gData.get()).SendBonusStartAnalytics();
    sd->winBonusGame = false;
    isFinished = false;
    for (const auto& o : bonusObjects) SetActive(o, true);
    Init();
}

void BonusGame::Init() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    ++starts_;
    settled_ = paidAtClose_ = settlementPending_ = false;
    sd->stageSceneState |= SS::Es_BonusGame;
    sd->stageSceneState &= ~(SS::Es_BonusReady | SS::Es_BonusNext);
    sd->suState.state |= kBonusRunningMark;
    if (sd->bonusSaveState) *sd->bonusSaveState = BonusState{};
    EventRegister();
    addMoneys.clear();
    if (gameObject()) gameObject()->SetActive(true);
    currentLevel = pageChangeType == EnumBonusNextType::Change ? sd->bonusGameLevel : 0;
    isMini = miniJackpotLevel && (GaugeFullForMini() || IsMiniLevel(CurrentLevel()));
    ChooseStrategies(isMini, true);
    if (!getTotalMoney) totalMoney = 0;
    multiplier = 0;
    grade = -1;
    disappearTime = 0;
    isMulti = false;
    if (EnableAction) StartCoroutine(EnableAction());
    if (engine::Text* t = moneyTmpro.get()) t->SetText(UtilString::MoneyFormat(totalMoney));
}

void BonusGame::Init_old() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->stageSceneState |= SS::Es_BonusGame;
    sd->stageSceneState &= ~SS::Es_BonusNext;
    EventRegister();
    switch (pageChangeType) {
    case EnumBonusNextType::None: NextLevelAction = [this] { NextLevel_Finish(); }; break;
    case EnumBonusNextType::Page: NextLevelAction = [this] { NextLevel_Page(); }; break;
    case EnumBonusNextType::Change: NextLevelAction = [this] { NextLevel_Change(); }; break;
    case EnumBonusNextType::Ani: NextLevelAction = [this] { NextLevel_Ani(); }; break;
    case EnumBonusNextType::Repeat: NextLevelAction = [this] { NextLevel_Repeat(); }; break;
    }
    totalMoney = 0;
    multiplier = 0;
    ResetTime();
    StartCoroutine(EnableBonus());
}

engine::Routine BonusGame::EnableBonus() {
    co_await EnableBonus_Common();
    const bool repeat = pageChangeType == EnumBonusNextType::Repeat;
    if (StageSceneData* sd = sData.get()) sd->stageSceneState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    if (!repeat)
        if (GameLevel* l = CurrentLevel()) l->SetRatio();
    engine::Ref<engine::Animator> anim = bonusAnim;
    if (!anim) {
        if (ChangeScreen) ChangeScreen();
    } else {
        Activate(anim.get());
        PushPopup(nullptr);
        bonusPopupEnabled = true;
        if (bonusStartPopup && gData) gData->PushPopup(&*bonusStartPopup);
        if (HasParam(anim.get(), kLevel)) {
            anim->SetInteger(kLevel, currentLevel + 1);
            if (GameLevel* l = CurrentLevel()) l->SetMaxMoney();
        }
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, startWaitTime);
        co_await engine::WaitForSeconds(startWaitTime);
        if (bonusPopupEnabled) {
            if (Lib::GlobalData* gd = gData.get(); bonusStartPopup && gd) gd->PopupRemove(true);
            if (ChangeScreen) ChangeScreen();
            bonusPopupEnabled = false;
            PlayState(anim.get(), kDisappear);
            const float len = StateLength(anim.get());
            if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, len);
            co_await engine::WaitForSeconds(len);
            SetActive(bonusPopup, false);
            if (Lib::GlobalData* gd = gData.get()) gd->topState &= ~Lib::EnumTopState::Es_Popup;
        }
    }
    PlaySound(kSoundBonusMusic);
    if (gaugeMax > 0 && gaugeOnStart) GaugeChange(1);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

engine::Routine BonusGame::EnableBonus_Repeat() { co_await EnableBonus(); }

void BonusGame::ChangeScreen_Std() {
    if (GameLevel* l = CurrentLevel()) {
        l->SetRatio();
        l->Init();
    }
    ShowLevelInPlay();
}

void BonusGame::ChangeScreen_Repeat() {
    SetSelectTimeText();
    ChangeScreen_Std();
}

// ----- Picks and level ends -----

void BonusGame::EvUI_ObjectSelect() {
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd) return;
    HandPick(playMini, sd->selectedIndex);
}

void BonusGame::Ev_EndBonusLevel() {
    if (!enabled()) return;
    addedMoney = 0;
    if (NextLevelAction) NextLevelAction();
}

void BonusGame::NextLevel_Ani() {
    if (playMini) {
        NextLevel_Finish();
        return;
    }
    StartCoroutine(NextLevel_Ani_Cor());
}

engine::Routine BonusGame::NextLevel_Ani_Cor() {
    const int last = static_cast<int>(gameLevels.size());
    if (currentLevel + 1 != last) {
        EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        ++currentLevel;
        if (GameLevel* played = Level(currentLevel - 1)) played->Next();
        if (GameLevel* l = CurrentLevel()) {
            l->SetRatio();
            if (l->gameObject()) l->gameObject()->SetActive(true);
            l->Init();
        }
    } else {
        if (getTotalMoney && gaugeLevel >= gaugeMax) {
            for (const auto& a : lastActionObjects)
                if (auto* ao = a.get(); ao && ao->Action) ao->Action();
            co_await engine::NextFrame{};
            float longest = 0;
            for (const auto& a : lastActionObjects)
                if (const auto* ao = a.get()) longest = std::max(longest, ao->WaitTime());
            co_await engine::WaitForSeconds(longest);
        }
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (GameLevel* l = CurrentLevel()) disappearTime = l->Disappear(UiDisappearFirst);
        ++currentLevel;
    }
    if (currentLevel < last) {
        if (GameLevel* l = CurrentLevel()) {
            if (l->gameObject()) l->gameObject()->SetActive(true);
            l->Appear(false);
        }
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    } else {
        currentLevel = 0;
        NextLevel_Finish();
    }
}

void BonusGame::NextLevel_Repeat() {
    StageSceneData* sd = sData.get();
    if (playMini) {
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (MiniJackpotLevel* mini = miniJackpotLevel.get()) disappearTime = mini->Disappear();
        NextLevel_Finish();
        return;
    }
    ++currentLevel;
    if (!sd || currentLevel >= sd->bonusPay || sd->winBonusGame) {
        isMini = gaugeMax > 0 && gaugeLevel >= gaugeMax;
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (GameLevel* l = Level(0)) disappearTime = l->Disappear(true);
        NextLevel_Finish_Repeat();
        return;
    }
    SetSelectTimeText();
    if (GameLevel* l = Level(0)) l->Repeat();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// ----- The finish and the result -----

void BonusGame::NextLevel_Finish() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    sd->manipulate = false;
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    if (unRegisterEvent) EventUnRegister();
    if (istrigger) {
        EventBag::Trigger(EnumEvent::Ev_BonusRetriggerEn);
    } else {
        PlaySound(kSoundBonusEnd);
        if (multiplier == 0) multiplier = 1;
        if (isMulti) {
            if (static_cast<double>(multiplier) * totalMoney == 0) {
                if (ClosePopupAction) ClosePopupAction();
            } else {
                const int r = ResultMoney();
                ShowMultiResult(r, sd->selectedMultiplierIndex);
                OpenResultPopup();
                if (gd) gd->evTop_CoinChange = static_cast<float>(r), gd->lastWin = r;
                StartCoroutine(ResultAutoClose());
            }
        } else if (playMini) {
            ShowMiniResult();
        } else {
            resultPopupCor = StartCoroutine(ResultPopup());
        }
    }
    // A game that closed at once (nothing to multiply) is not finished again.
    if (!settled_) isFinished = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

void BonusGame::NextLevel_Finish_Repeat() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    sd->manipulate = false;
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    PlaySound(kSoundBonusEnd);
    if (multiplier == 0) multiplier = 1;
    if (isMulti) {
        if (static_cast<double>(multiplier) * totalMoney == 0) {
            if (ClosePopupAction) ClosePopupAction();
        } else {
            const int r = ResultMoney();
            if (engine::Text* t = resultText ? resultText.get() : resultTmpro.get())
                t->SetText(UtilString::BigMoneyFormat(r, true));
            if (engine::Text* t = resultFormulaText.get())
                t->SetText(TextFormat::Format("{0:0,0} x {1:0,0} = {2:0,0}", totalMoney, multiplier, r));
            OpenResultPopup();
            if (gd) gd->evTop_CoinChange = static_cast<float>(r), gd->lastWin = r;
            StartCoroutine(ResultAutoClose());
        }
    } else if (playMini) {
        ShowMiniResult();
    } else {
        resultPopupCor = StartCoroutine(ResultPopup());
    }
    if (!settled_) isFinished = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine BonusGame::ResultPopup() {
    co_await WaitQuietScreen();
    if (getTotalMoney) {
        const bool full = gaugeLevel >= gaugeMax;
        for (std::size_t i = 0; i < resultPopupGauge.size(); ++i)
            SetActive(resultPopupGauge[i], static_cast<int>(i) < gaugeLevel);
        for (auto* list : {&resultPopupTitle, &resultPopupButton}) {
            if (!list->empty()) SetActive((*list)[0], !full);
            if (list->size() > 1) SetActive((*list)[1], full);
        }
    }
    if (Lib::GlobalData* gd = gData.get())
        gd->evTop_CoinChange = static_cast<float>(totalMoney), gd->lastWin = totalMoney;
    OpenResultPopup();
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    if (gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(CoinCountUp::CoinGetCor(resultText ? resultText : resultTmpro, 0, totalMoney, 1.0f));
    StartCoroutine(ResultAutoClose());
    resultPopupCor = {};
}

// ----- Closing the result: the settlement -----

void BonusGame::ClosePopup_Common() {
    StageSceneData* sd = sData.get();
    isFinished = false;
    if (totalMoney > 0) EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
    SetActive(resultPopup, false);
    const BonusHub hub(sd, gData.get());
    Lib::AnalyticsData* record = hub.Analytics();
    if (record) record->bonusPlayCount += 1;
    if (isMulti) totalMoney = ResultMoney();
    if (record) record->bonusWinCoin = Saturated(record->bonusWinCoin, totalMoney);
    hub.SendBonusAnalytics();
    if (Lib::GlobalData* gd = gData.get(); gd && gd->PeekPopup()) (void)gd->PopupRemove(true);
}

void BonusGame::ClosePopup_Std() {
    // A second close (a tap and the auto close) settles once.
    if (settled_) return;
    ClosePopup_Common();
    const bool mini = currentLevel < static_cast<int>(gameLevels.size()) && IsMiniLevel(CurrentLevel());
    ClosePopup_After(mini ? kActMiniJackpotPaid : kActBonusPaid);
}

void BonusGame::ClosePopup_Change() {
    if (settled_) return;
    ClosePopup_Common();
    ClosePopup_After(currentLevel == static_cast<int>(gameLevels.size()) - 1 ? kActMiniJackpotPaid : kActBonusPaid);
}

void BonusGame::ClosePopup_After(int act) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    settled_ = true;
    if (sd->jsonRule_Pay.payNS.bonusType == EnumBonusGameType::Multi) {
        // The multi-bonus controller settles this game's coins and later ends it.
        paidAtClose_ = totalMoney > 0;
        EventBag::Trigger(EnumEvent::Ev_BonusEn);
        return;
    }
    // A full gauge over an empty total pays nothing (a count-up of no coins never ends the bonus); it
    // starts again, and the game ends as one that won nothing.
    const bool full = gaugeLevel >= gaugeMax;
    const bool pays = totalMoney > 0 && (!getTotalMoney || full);
    if (getTotalMoney && full && !pays) GaugeReset();
    paidAtClose_ = pays;
    if (pays) {
        const int paid = totalMoney;
        settlementPending_ = true;
        if (Lib::GlobalData* gd = gData.get()) gd->coinAniMoney = paid, gd->lastWin = paid;
        Lib::SendAct(gData.get(), act);
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        if ((sd = sData.get()) && (sd->nStep >= sd->bigStep * sd->subStep || sd->nStep < 0))
            BonusHub(sd, gData.get()).TakeMoney(paid);
        if (getTotalMoney) {
            totalMoney = 0;
            if (full) GaugeReset();
        }
    }
    // The settled game is saved without its record, with the coins the count-up has just credited.
    if ((sd = sData.get())) sd->bonusSaveState.reset();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    StartCoroutine(DisableBonus());
}

engine::Routine BonusGame::DisableBonus() {
    StageSceneData* sd = sData.get();
    ResetGame();
    if (sd) sd->manipulate = false;
    if (!getTotalMoney) totalMoney = 0;
    const bool multiWait = sd && sd->payRule && sd->payRule->bonusType == EnumBonusGameType::Multi;
    if (multiWait) co_await engine::WaitForSeconds(0.5f);
    else co_await engine::NextFrame{};
    if (MiniJackpotLevel* mini = miniJackpotLevel.get(); mini && mini->gameObject())
        mini->gameObject()->SetActive(false);
    for (std::size_t i = 1; i < gameLevels.size(); ++i)
        if (GameLevel* l = gameLevels[i].get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    for (const auto& o : bonusObjects) SetActive(o, false);
    const std::uint32_t ended = starts_;
    if (!paidAtClose_) {
        co_await engine::WaitForSeconds(disappearTime);
        if (starts_ != ended) co_return;
        EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
        EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
    }
    if (gameObject()) gameObject()->SetActive(false);
}

void BonusGame::ResetGame() {
    for (const auto& t : moneyText)
        if (engine::Text* label = t.get()) label->SetText("0");
    for (const auto& r : gameLevels) {
        GameLevel* l = r.get();
        if (l && !IsMiniLevel(l) && l->gameObject() && l->gameObject()->activeInHierarchy()) l->ResetLevel();
    }
    if (MiniJackpotLevel* mini = miniJackpotLevel.get();
        mini && mini->gameObject() && mini->gameObject()->activeInHierarchy())
        mini->ResetLevel();
}

} // namespace Tarvo::StageScene::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::StageScene::Bonus {

void RegisterBonusGame(engine::ComponentRegistry& registry) {
    using C = BonusGame;
    registry.Register<C>("v1:BonusGame", [](engine::ComponentBuilder<C>& b) {
        b.Field("bonusGameIndex", &C::bonusGameIndex)
            .Field("UiDisappearFirst", &C::UiDisappearFirst)
            .Field("pageChangeType", &C::pageChangeType)
            .Field("miniJackpotType", &C::miniJackpotType)
            .Field("bonusPopup", &C::bonusPopup)
            .Field("resultPopup", &C::resultPopup)
            .Field("resultText", &C::resultText)
            .Field("resultTmpro", &C::resultTmpro)
            .Field("resultFormulaText", &C::resultFormulaText)
            .Field("multiText", &C::multiText)
            .Field("multiImage", &C::multiImage)
            .Field("multiSpr", &C::multiSpr)
            .Field("moneyText", &C::moneyText)
            .Field("moneyTmpro", &C::moneyTmpro)
            .Field("startWaitTime", &C::startWaitTime)
            .Field("bonusObjects", &C::bonusObjects)
            .Field("gameLevels", &C::gameLevels)
            .Field("miniJackpotLevel", &C::miniJackpotLevel)
            .Field("selectTimes", &C::selectTimes)
            .Field("selectTime", &C::selectTime)
            .Field("countText", &C::countText)
            .Field("countImage", &C::countImage)
            .Field("countSpr", &C::countSpr)
            .Field("coinAniAction", &C::coinAniAction)
            .Field("lastActionObjects", &C::lastActionObjects)
            .Field("resetTimeText", &C::resetTimeText)
            .Field("maxTime", &C::maxTime)
            .Field("getTotalMoney", &C::getTotalMoney)
            .Field("istrigger", &C::istrigger)
            .Field("unRegisterEvent", &C::unRegisterEvent)
            .Field("gaugeOnStart", &C::gaugeOnStart)
            .Field("gaugeObject", &C::gaugeObject)
            .Field("gaugeImages", &C::gaugeImages)
            .Field("gaugePerObj", &C::gaugePerObj)
            .Field("gaugeLevel", &C::gaugeLevel)
            .Field("gaugeValues", &C::gaugeValues)
            .Field("gaugeText", &C::gaugeText)
            .Field("gaugeDefaultText", &C::gaugeDefaultText)
            .Field("gaugeChangeRate", &C::gaugeChangeRate)
            .Field("gaugeLevelText", &C::gaugeLevelText)
            .Field("showGaugeAni", &C::showGaugeAni)
            .Field("showGaugeCoinText", &C::showGaugeCoinText)
            .Field("bigBonusGaugeAnim", &C::bigBonusGaugeAnim)
            .Field("resultPopupGauge", &C::resultPopupGauge)
            .Field("resultPopupTitle", &C::resultPopupTitle)
            .Field("resultPopupButton", &C::resultPopupButton)
            .Field("miniPopup", &C::miniPopup)
            .Field("miniResultPopup", &C::miniResultPopup)
            .Field("miniResultText", &C::miniResultText)
            .Field("bigSelCnt", &C::bigSelCnt)
            .Method("ClosePopup", &C::ClosePopup)
            .Method("CloseBonusPopup", &C::CloseBonusPopup)
            .Method("ResultPopupAnim", &C::ResultPopupAnim);
    });
}

} // namespace Tarvo::StageScene::Bonus
