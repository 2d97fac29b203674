#include "stage_v2/bonus/BonusGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/bonus/CoinCountUp.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumBonusNextType;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilString;
using BS = EnumBonusState;
using BA = EnumBonusAction;
using SS = EnumStageSceneState;

namespace {
const int kLevel = Hash("level");
const int kDisappear = Hash("disappear");
constexpr int kBonusRunningMark = 2; // the bit of the saved user state that marks a running bonus

template <class P>
void BuildPopup(const engine::Ref<engine::GameObject>& popup, std::optional<P>& out) {
    engine::GameObject* go = popup.get();
    if (!go) return;
    engine::Button* button = go->GetComponentInChildren<engine::Button>(true);
    if (!button) return;
    P p;
    p.popupani = go->GetComponent<engine::Animator>();
    p.closeButton = button;
    out = p;
}
} // namespace

// ----- Coming up and going -----

void BonusGame::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    TakeStartPopup();
    if (resetTimeText) maxDateTime = std::chrono::seconds(static_cast<std::int64_t>(maxTime * 60.0f));
    SetupGaugeDisplay();
    showGaugeCoinCor.assign(showGaugeCoinText.size(), engine::RoutineHandle{});
    BuildPopup(resultPopup, bonusResultPopup);
    BuildPopup(bigbonusResultPopup, bigResultPopup);
    if (gameObject()) gameObject()->SetActive(false);
}

void BonusGame::OnEnable() {
    if (playOnEnable) StartFromEvent();
}

void BonusGame::OnDestroy() {
    const StageSceneData* sd = sData.get();
    if (sd) Lib::UtilPrefs::SetInt(MaxFailCountKey(sd->gameId, sd->stageClassLevel), maxFailCount);
    DropOwnPopups();
    // The bus drops a destroyed component's listeners by itself.
}

void BonusGame::EndHitAni() {
    if (StageSceneData* sd = sData.get()) sd->enumStageState &= ~SS::Es_HitAni;
}

std::string BonusGame::MaxFailCountKey(int stage, int roomClass) {
    return TextFormat::Format("{0}_{1}_maxfailcount", stage, roomClass);
}

StageKernel::PickBonus::GameLevel* BonusGame::LevelAt(int i) const { return Level(i); }

int BonusGame::LevelCount() const { return static_cast<int>(gameLevels.size()); }

StageKernel::PickBonus::GameLevel* BonusGame::SpecialLevel() const { return bigBonusLevel.get(); }

GameLevel* BonusGame::Level(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= gameLevels.size()) return nullptr;
    return gameLevels[static_cast<std::size_t>(i)].get();
}

bool BonusGame::IsBigBonusLevel(const GameLevel* level) const {
    return level && bigBonusLevel && level == static_cast<const GameLevel*>(bigBonusLevel.get());
}

void BonusGame::ProgressAdd(float share) {
    if (StageSceneData* sd = sData.get(); sd && sd->stateSeams.progressAdd) sd->stateSeams.progressAdd(share);
}

engine::Routine BonusGame::WaitLoadGauge() {
    StageSceneData* sd = sData.get();
    while (sd && sd->stateSeams.loadingGaugeFull && !sd->stateSeams.loadingGaugeFull()) co_await engine::NextFrame{};
}

// ----- Starting a game -----

void BonusGame::Ev_StartBonus() { StartFromEvent(); }

void BonusGame::StartFromEvent() {
    StageSceneData* sd = sData.get();
    // A disabled game does not test the bit, so it stays for another game.
    if (!enabled() || !sd || !sd->CheckBonusAction(BA::Es_Appear)) return;
    StageAnalytics(*sd).SendBonusStartAnalytics();
    sd->bonusState &= ~BS::Es_WinBonusGame;
    isFinished = false;
    for (const auto& o : bonusObjects) SetActive(o, true);
    EventBag::Trigger(EnumEvent::EvMs_BonusStart);
    // A plot asks for the bonus money of its step before it hands over; a stage without one has it asked
    // for here, or every coin slot would lie out on nothing and the settlement be refused.
    if (!HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        Lib::SendAct(gData.get(), Lib::kActBonusSelect);
    Init();
}

void BonusGame::ClearSaveState() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->bonusSaveState) return;
    BonusState& b = *sd->bonusSaveState;
    b.id = b.lv = b.pay = b.max = b.co = 0;
    b.mu = 0;
    b.end = b.bb = false;
    b.sel.clear();
    b.lco.clear();
    b.lp.clear();
    b.cp.clear();
}

void BonusGame::Init() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    ++starts_;
    sd->enumStageState |= SS::Es_BonusGame;
    sd->enumStageState &= ~(SS::Es_BonusReady | SS::Es_BonusNext);
    sd->suState.state |= kBonusRunningMark;
    sd->RemoveHitState(EnumStageHitState::Es_BonusCurrent);
    ClearSaveState();
    EventRegister();
    addMoneys.clear();
    settlementPending_ = false;
    settled_ = false;
    settledMoney = 0;
    if (gameObject()) gameObject()->SetActive(true);
    currentLevel = pageChangeType == EnumBonusNextType::Change ? sd->bonusGameLevel : 0;

    isBigbonus = false;
    if (bigBonusLevel && gaugeMax > 0) {
        if (gaugeOnStart) isBigbonus = gaugeLevel >= gaugeMax - 1;
        else if (!gaugeObject.empty()) isBigbonus = gaugeLevel >= gaugeMax - 1;
        else if (!gaugeImages.empty()) isBigbonus = gaugeLevel >= gaugeMax;
    }
    if (bigBonusLevel && IsBigBonusLevel(CurrentLevel())) isBigbonus = true;
    ChooseStrategies(isBigbonus, true);

    if (getTotalMoney) {
        // A total paid with its full gauge is not carried on, whatever the failures before.
        if (!paidLast_ && (gaugeLevel != 0 || sd->bonusFailCount != 0)) oldtotalmoney = totalMoney;
        else totalMoney = oldtotalmoney = 0;
    } else {
        totalMoney = 0;
    }
    multiplier = 0;
    grade = -1;
    disappearTime = 0;
    isMulti = false;
    if (EnableAction) StartCoroutine(EnableAction());
    if (engine::Text* t = moneyTmpro.get()) t->SetText(UtilString::MoneyFormat(totalMoney));
}

engine::Routine BonusGame::EnableBonus() {
    co_await EnableBonus_Common();
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (sd) sd->enumStageState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    if (GameLevel* l = CurrentLevel()) l->SetRatio();
    engine::Ref<engine::Animator> anim = bonusAnim;
    if (!anim) {
        if (ChangeScreen) ChangeScreen();
    } else {
        Activate(anim.get());
        PushPopup(nullptr);
        bonusPopupEnabled = true;
        if (bonusStartPopup) PushPopup(&*bonusStartPopup);
        if (HasParam(anim.get(), kLevel)) {
            anim->SetInteger(kLevel, currentLevel + 1);
            if (GameLevel* l = CurrentLevel()) l->SetMaxMoney();
        }
        if (gd) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, startWaitTime);
        co_await engine::WaitForSeconds(startWaitTime);
        if (bonusPopupEnabled) {
            if (bonusStartPopup && gd) gd->PopupRemove(true);
            if (ChangeScreen) ChangeScreen();
            bonusPopupEnabled = false;
            if (HasParam(anim.get(), kDisappear)) anim->Play(kDisappear, 0);
            const float len = StateLength(anim.get());
            if ((gd = gData.get())) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, len);
            co_await engine::WaitForSeconds(len);
            SetActive(bonusPopup, false);
            if ((gd = gData.get())) gd->topState &= ~Lib::EnumTopState::Es_Popup;
        }
    }
    PlaySound(kSoundBonusMusic);
    if (gaugeMax > 0 && gaugeOnStart && (sd = sData.get())) {
        sd->bonusAction |= BA::Es_Gauge;
        GaugeChange(1, false);
        sd->bonusGameLevel = gaugeLevel - 1; // catches up when the game finishes
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if ((gd = gData.get())) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

void BonusGame::ChangeScreen_Std() {
    StageSceneData* sd = sData.get();
    if (GameLevel* l = CurrentLevel()) {
        l->SetRatio();
        const bool change = pageChangeType == EnumBonusNextType::Change && sd &&
                            static_cast<std::size_t>(currentLevel) < sd->bonusCnt.size() && currentLevel >= 0;
        l->Init(change ? sd->bonusCnt[static_cast<std::size_t>(currentLevel)] : 0);
    }
    ShowLevelInPlay();
}

// ----- Picks and level ends -----

void BonusGame::EvUI_ObjectSelect() {
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd) return;
    HandPick(playBigBonus, sd->selectedIndex);
}

void BonusGame::Ev_EndBonusLevel() {
    StageSceneData* sd = sData.get();
    if (!enabled() || !sd || !sd->CheckBonusAction(BA::Es_Next)) return;
    addedMoney = 0;
    if (NextLevelAction) NextLevelAction();
}

void BonusGame::NextLevel_Ani() {
    if (playBigBonus) {
        NextLevel_Finish();
        return;
    }
    StartCoroutine(NextLevel_Ani_Cor());
}

engine::Routine BonusGame::NextLevel_Ani_Cor() {
    const int last = static_cast<int>(gameLevels.size()) - 1;
    if (currentLevel < last) {
        EventBag::Invoke(EnumEvent::Ev_BonusLevelNext);
        if (GameLevel* l = CurrentLevel()) l->Next();
        ++currentLevel;
        if (GameLevel* l = CurrentLevel()) {
            l->SetRatio();
            if (l->gameObject()) l->gameObject()->SetActive(true);
            l->Init(0);
        }
    } else if (getTotalMoney && gaugeLevel >= gaugeMax) {
        float longest = 0;
        for (const auto& a : lastActionObjects)
            if (ActionObject* ao = a.get(); ao && ao->Action) ao->Action(), longest = std::max(longest, ao->WaitTime());
        co_await engine::WaitForEndOfFrame{};
        co_await engine::NextFrame{};
        for (const auto& a : lastActionObjects)
            if (const ActionObject* ao = a.get()) longest = std::max(longest, ao->WaitTime());
        co_await engine::WaitForSeconds(longest);
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (GameLevel* l = Level(last)) disappearTime = l->Disappear(UiDisappearFirst);
        ++currentLevel;
    } else {
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (GameLevel* l = Level(last)) disappearTime = l->Disappear(UiDisappearFirst);
        ++currentLevel;
    }
    if (currentLevel <= last) {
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

void BonusGame::NextLevel_Finish() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    if (gaugeMax > 0 && gaugeOnStart) sd->bonusGameLevel += 1;
    sd->bonusAction |= BA::Es_Disappear;
    sd->bonusState &= ~BS::Es_Manipulate;
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    if (unRegisterEvent) EventUnRegister();
    if (istrigger) {
        EventBag::Trigger(EnumEvent::Ev_BonusRetriggerEn);
        return;
    }
    PlaySound(kSoundBonusEnd);
    if (multiplier == 0) multiplier = 1;
    if (isMulti) {
        const float product = multiplier * static_cast<float>(totalMoney);
        if (product == 0) {
            if (ClosePopupAction) ClosePopupAction();
        } else {
            const int whole = static_cast<int>(product);
            ShowMultiResult(whole, sd->selectedMultiplierIndex);
            resultPopupCor = {};
            OpenResultPopup();
            if (gd) gd->evTop_CoinChange = static_cast<float>(whole), gd->lastWin = whole;
            StartCoroutine(ResultAutoClose());
        }
    } else if (playBigBonus) {
        ShowBigBonusResult();
    } else if (resultPopup) {
        sd->bonusAction |= BA::Es_Result;
        StartCoroutine(ResultPopup());
    }
    isFinished = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine BonusGame::ResultPopup() {
    StageSceneData* sd = sData.get();
    co_await WaitQuietScreen();
    if (!(sd = sData.get()) || !sd->CheckBonusAction(BA::Es_Result)) co_return;
    if (getTotalMoney) {
        const bool full = gaugeLevel >= gaugeMax;
        for (const auto& o : resultPopupNormalObj) SetActive(o, !full);
        for (const auto& o : resultPopupEndObj) SetActive(o, full);
        for (std::size_t i = 0; i < resultPopupGauge.size(); ++i)
            SetActive(resultPopupGauge[i], full || static_cast<int>(i) < gaugeLevel);
    }
    if (Lib::GlobalData* gd = gData.get())
        gd->evTop_CoinChange = static_cast<float>(totalMoney), gd->lastWin = totalMoney;
    OpenResultPopup();
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    if (gameObject() && gameObject()->activeInHierarchy()) {
        StartCoroutine(CoinCountUp::CoinGetCor(resultText ? resultText : resultTmpro, 0, totalMoney, 1.0f));
        StartCoroutine(ResultAutoClose());
    }
}

// ----- Closing the result: the settlement -----

void BonusGame::ClosePopup_Common() {
    StageSceneData* sd = sData.get();
    isFinished = false;
    if (totalMoney > 0) EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
    SetActive(resultPopup, false);
    if (sd && sd->uLocClass) sd->uLocClass->analyticsData.bonusPlayCount += 1;
    if (isMulti) totalMoney = static_cast<int>(multiplier * static_cast<float>(totalMoney));
    if (sd && sd->uLocClass) sd->uLocClass->analyticsData.bonusWinCoin += totalMoney;
    if (sd) StageAnalytics(*sd).SendBonusAnalytics();
    if (Lib::GlobalData* gd = gData.get(); gd && gd->PeekPopup()) gd->PopupRemove(true);
}

void BonusGame::ClosePopup_Std() {
    // A second close (a tap and the auto close) settles once.
    if (settled_) return;
    ClosePopup_Common();
    ClosePopup_After(IsBigBonusLevel(CurrentLevel()) ? Lib::kActBigBonusEnd : Lib::kActBonusCoin);
}

void BonusGame::ClosePopup_Change() {
    if (settled_) return;
    ClosePopup_Common();
    ClosePopup_After(currentLevel == static_cast<int>(gameLevels.size()) - 1 ? Lib::kActBigBonusEnd
                                                                             : Lib::kActBonusCoin);
}

void BonusGame::ClosePopup_After(int actid) {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    if (sd->jsonRule_Pay.payNS.bonusType == EnumBonusGameType::Multi) {
        EventBag::Trigger(EnumEvent::Ev_BonusEn);
        return;
    }
    settled_ = true;
    // A full gauge over an empty total pays nothing: it starts again, and the game ends as one that won
    // nothing (a count-up of no coins would never hand the bonus back).
    const bool full = getTotalMoney && gaugeLevel >= gaugeMax;
    const bool pays = getTotalMoney ? full && totalMoney > 0 : totalMoney > 0;
    if (full && !pays) gaugeLevel = 0;
    settledMoney = pays ? totalMoney : 0;
    if (pays) {
        settlementPending_ = true;
        if (gd) gd->coinAniMoney = totalMoney;
        EventBag::Invoke(EnumEvent::EvMs_BonusWinTotal);
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        // Every field the act reads is set here, so no earlier request's amount is settled again.
        if ((gd = gData.get())) gd->lastWin = totalMoney, gd->ty = 0, gd->stepA = 0;
        Lib::SendAct(gData.get(), actid);
        if (!(0 <= sd->nStep && sd->nStep < sd->subStep) && !getTotalMoney && !noTbm)
            sd->TakeMoney(static_cast<float>(totalMoney));
        if (getTotalMoney) gaugeLevel = 0;
    }
    paidLast_ = pays;
    StartCoroutine(DisableBonus());
}

engine::Routine BonusGame::DisableBonus() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->CheckBonusAction(BA::Es_Disappear)) co_return;
    ResetGame();
    sd->bonusState &= ~BS::Es_Manipulate;
    const int paid = totalMoney;
    if (!getTotalMoney) totalMoney = 0;
    if (sd->payRule && sd->payRule->bonusType == EnumBonusGameType::Multi) co_await engine::WaitForSeconds(0.5f);
    else co_await engine::NextFrame{};
    const bool nothingPaid = getTotalMoney ? !paidLast_ : paid == 0;
    // A prize game of the multi bonus hands back to its controller, which ends the bonus itself.
    const bool multiPrize = sd->jsonRule_Pay.payNS.bonusType == EnumBonusGameType::Multi;
    if (nothingPaid && !multiPrize) {
        co_await engine::WaitForSeconds(disappearTime);
        EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
        // No count-up follows to hand the spin bar back: without this its spin button stays off. The game's
        // win is the one the bar now ends on, as a count-up of it would set: the level of a big win the spin
        // showed before the game must not keep the button off.
        sd->winLevel = Lib::EnumWinLevel::Normal;
        EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
        EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
    }
    for (const auto& o : bonusObjects) SetActive(o, false);
    const std::uint32_t ended = starts_;
    co_await engine::WaitForSeconds(2.0f);
    // A game that filled the gauge may open the big bonus in the same game within these 2 s (a small
    // win ends the bonus as its count-up begins): hiding it now would leave that game running unseen.
    if (starts_ != ended) co_return;
    if (BigBonusLevel* big = bigBonusLevel.get(); big && big->gameObject()) big->gameObject()->SetActive(false);
    for (std::size_t i = 1; i < gameLevels.size(); ++i)
        if (GameLevel* l = gameLevels[i].get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    if (gameObject()) gameObject()->SetActive(false);
}

void BonusGame::ResetGame() {
    for (const auto& t : moneyText)
        if (engine::Text* label = t.get()) label->SetText("0");
    for (const auto& r : gameLevels) {
        GameLevel* l = r.get();
        if (l && !IsBigBonusLevel(l) && l->gameObject() && l->gameObject()->activeInHierarchy()) l->ResetLevel();
    }
    if (BigBonusLevel* big = bigBonusLevel.get(); big && big->gameObject() && big->gameObject()->activeInHierarchy())
        big->ResetLevel();
}

} // namespace Tarvo::StageScene_v2::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/bonus/BonusComponents.h"

namespace Tarvo::StageScene_v2::Bonus {

void RegisterBonusGame(engine::ComponentRegistry& registry) {
    using C = BonusGame;
    registry.Register<C>("BonusGame", [](engine::ComponentBuilder<C>& b) {
        b.Field("UiDisappearFirst", &C::UiDisappearFirst)
            .Field("pageChangeType", &C::pageChangeType)
            .Field("bonusPopup", &C::bonusPopup)
            .Field("resultPopup", &C::resultPopup)
            .Field("resultPopupGauge", &C::resultPopupGauge)
            .Field("resultPopupNormalObj", &C::resultPopupNormalObj)
            .Field("resultPopupEndObj", &C::resultPopupEndObj)
            .Field("resultText", &C::resultText)
            .Field("resultTmpro", &C::resultTmpro)
            .Field("resultFormulaText", &C::resultFormulaText)
            .Field("multiText", &C::multiText)
            .Field("multiImage", &C::multiImage)
            .Field("multiSpr", &C::multiSpr)
            .Field("moneyText", &C::moneyText)
            .Field("moneyTmpro", &C::moneyTmpro)
            .Field("bigbonusPopup", &C::bigbonusPopup)
            .Field("bigbonusResultPopup", &C::bigbonusResultPopup)
            .Field("bigbonusResultText", &C::bigbonusResultText)
            .Field("startWaitTime", &C::startWaitTime)
            .Field("bonusObjects", &C::bonusObjects)
            .Field("gameLevels", &C::gameLevels)
            .Field("bigBonusLevel", &C::bigBonusLevel)
            .Field("selectTimes", &C::selectTimes)
            .Field("selectTime", &C::selectTime)
            .Field("countText", &C::countText)
            .Field("countImage", &C::countImage)
            .Field("countSpr", &C::countSpr)
            .Field("coinAniAction", &C::coinAniAction)
            .Field("gaugeOnStart", &C::gaugeOnStart)
            .Field("gaugeObject", &C::gaugeObject)
            .Field("gaugeImages", &C::gaugeImages)
            .Field("bigBonusGaugeAnim", &C::bigBonusGaugeAnim)
            .Field("gaugeText", &C::gaugeText)
            .Field("showGaugeCoinText", &C::showGaugeCoinText)
            .Field("showGaugeAni", &C::showGaugeAni)
            .Field("moveToGaugeObj", &C::moveToGaugeObj)
            .Field("gaugeDefaultText", &C::gaugeDefaultText)
            .Field("gaugeValues", &C::gaugeValues)
            .Field("lastActionObjects", &C::lastActionObjects)
            .Field("gaugeChangeRate", &C::gaugeChangeRate)
            .Field("gaugePerObj", &C::gaugePerObj)
            .Field("gaugeLevelText", &C::gaugeLevelText)
            .Field("resetTimeText", &C::resetTimeText)
            .Field("maxTime", &C::maxTime)
            .Field("getTotalMoney", &C::getTotalMoney)
            .Field("noTbm", &C::noTbm)
            .Field("unRegisterEvent", &C::unRegisterEvent)
            .Field("playOnEnable", &C::playOnEnable)
            .Field("bigSelCnt", &C::bigSelCnt)
            .Method("ClosePopup", &C::ClosePopup)
            .Method("CloseBonusPopup", &C::CloseBonusPopup)
            .Method("ResultPopupAnim", &C::ResultPopupAnim);
    });
}

} // namespace Tarvo::StageScene_v2::Bonus
