// Two variants of the game's standard strategies. A big-bonus game plays the single big-bonus level
// instead of the level list, pays by act 15100 and is steered by a try counter kept per room class. The
// repeat mode plays the first level again once for each unit of the triggering spin's bonus value.

#include <algorithm>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BigBonusMath.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/bonus/CoinCountUp.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilString;
using BS = EnumBonusState;
using BA = EnumBonusAction;
using SS = EnumStageSceneState;

namespace {
const int kLevel = Hash("level");
const int kAppear = Hash("appear");
const int kDisappear = Hash("disappear");
const int kWin = Hash("win");
constexpr int kStageSharedStartPopup = 100; // its standard start popup also opens the big bonus
constexpr int kStageLevelLeaves = 600;      // its big-bonus level leaves as the result shows
} // namespace

// ----- The try rule -----

void BonusGame::ApplyBigBonusTryRule() {
    StageSceneData* sd = sData.get();
    const BigBonusLevel* big = bigBonusLevel.get();
    if (!sd) return;
    const int base = big ? big->baseBigBonusCount : 1;
    // A count past the objects would read shares below the first: one less than the objects at most.
    const int cap = big ? std::max(big->ObjectCount() - 1, 0) : base;
    const BigBonusStart s = BigBonusTryRule(sd->bigBonusTryCount, HasFlag(sd->bonusState, BS::Es_BigbonusWin), base,
                                            cap, sd->nStep, sd->bigCnt, !bigSelCnt.empty(), maxFailCount);
    sd->bigBonusTryCount = s.tryCount;
    if (s.win) sd->bonusState |= BS::Es_BigbonusWin;
    else sd->bonusState &= ~BS::Es_BigbonusWin;
}

// ----- Big-bonus start and screen -----

engine::Routine BonusGame::EnableBigBonus() {
    Lib::GlobalData* gd = gData.get();
    StageSceneData* sd = sData.get();
    if (gd && gd->udpCoinData) gd->udpCoinData->bb += 1;
    if (sd && sd->gameId == kStageSharedStartPopup && bonusAnim) bigbonusPopup = bonusAnim;
    if (!miniStartPopup && bigbonusPopup) {
        if (engine::GameObject* go = bigbonusPopup->gameObject())
            if (engine::Button* b = go->GetComponentInChildren<engine::Button>(true)) {
                BonusStartPopup p;
                p.popupani = bigbonusPopup;
                p.closeButton = b;
                miniStartPopup = p;
            }
    }
    co_await EnableBonus_Common();
    if (!(sd = sData.get())) co_return;
    sd->bonusState |= BS::Es_Manipulate;
    ApplyBigBonusTryRule();
    engine::Ref<engine::Animator> popup = bigbonusPopup;
    if (popup) {
        Activate(popup.get());
        PushPopup(nullptr);
        bonusPopupEnabled = true;
        if (miniStartPopup) PushPopup(&*miniStartPopup);
        if (HasParam(popup.get(), kLevel)) {
            if (GameLevel* l = CurrentLevel()) l->SetRatio();
            popup->SetInteger(kLevel, currentLevel + 1);
            if (GameLevel* l = CurrentLevel()) l->SetMaxMoney();
        }
        if ((gd = gData.get())) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, startWaitTime);
        co_await engine::WaitForSeconds(startWaitTime);
    }
    if (gaugeMax > 0) {
        PlayState(bigBonusGaugeAnim.get(), kAppear);
        if (!gaugeObject.empty()) Trigger(gaugeObject.back().get(), kLevel);
    }
    if (gaugeLevel >= gaugeMax - 1 && bonusPopupEnabled && popup) {
        bonusPopupEnabled = false;
        if (popup->gameObject()) popup->gameObject()->SetActive(false);
        if ((gd = gData.get()) && miniStartPopup && gd->PeekPopup() == &*miniStartPopup) gd->PopupRemove(true);
        if (ChangeScreen) ChangeScreen();
    } else if (!popup) {
        if (ChangeScreen) ChangeScreen();
    }
    PlaySound(kSoundBonusMusic);
    if (gaugeMax <= 0) {
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        if ((gd = gData.get())) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
        co_return;
    }
    if ((gd = gData.get())) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, 3.0f);
    co_await engine::WaitForSeconds(2.0f);
    if (BigBonusLevel* big = bigBonusLevel.get()) big->AppearNext();
    co_await engine::WaitForSeconds(1.0f);
    PlayState(bigBonusGaugeAnim.get(), kDisappear);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if ((gd = gData.get())) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

void BonusGame::ChangeScreen_BigBonus() {
    isBigbonus = false;
    playBigBonus = true;
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    if (gaugeMax > 0 && !gaugeObject.empty()) {
        const int cells = static_cast<int>(gaugeObject.size());
        if (gaugeLevel >= cells) gaugeLevel = cells - 1;
        if (!gaugeOnStart) {
            engine::Animator* cell = gaugeObject[static_cast<std::size_t>(std::max(gaugeLevel, 0))].get();
            Activate(cell);
            Trigger(cell, kLevel);
            for (int i = 0; i < gaugeLevel; ++i) Trigger(gaugeObject[static_cast<std::size_t>(i)].get(), kWin);
        } else {
            for (int i = 0; i < gaugeLevel; ++i) Trigger(gaugeObject[static_cast<std::size_t>(i)].get(), kLevel);
        }
    }
    if (BigBonusLevel* big = bigBonusLevel.get()) {
        if (big->gameObject()) big->gameObject()->SetActive(true);
        big->Init(0);
        big->Appear();
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

void BonusGame::NextLevel_BigBonus() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    isFinished = true;
    sd->bonusAction |= BA::Es_Disappear;
    if (gd) gd->evTop_CoinChange = static_cast<float>(totalMoney), gd->lastWin = totalMoney;
    sd->bonusGameLevel = 0;
    GaugeReset();
    PlaySound(kSoundBonusEnd);
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    if (sd->gameId == kStageLevelLeaves)
        if (BigBonusLevel* big = bigBonusLevel.get()) (void)big->Disappear();
    if (bigbonusResultPopup) {
        SetActive(bigbonusResultPopup, true);
        PushPopup(bigResultPopup ? &*bigResultPopup : nullptr);
        StartCoroutine(BigResultAutoClose());
    }
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    if (gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(CoinCountUp::CoinGetCor(bigbonusResultText, 0, totalMoney, 1.0f));
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine BonusGame::BigResultAutoClose() {
    const Lib::GlobalData* gd = gData.get();
    co_await engine::WaitForSeconds(gd ? gd->bonus.autoCloseTi : 2.0f);
    gd = gData.get();
    const engine::GameObject* popup = bigbonusResultPopup.get();
    if (gd && gd->bonus.autoClose && popup && popup->activeSelf() && bigResultPopup)
        if (engine::Button* b = bigResultPopup->closeButton.get()) b->onClick.Invoke();
}

void BonusGame::ClosePopup_BigBonus() {
    if (settled_) return;
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    isFinished = false;
    SetActive(resultPopup, false);
    if (sd && sd->uLocClass) {
        sd->uLocClass->analyticsData.bonusPlayCount += 1;
        sd->uLocClass->analyticsData.bonusWinCoin += totalMoney;
    }
    if (sd) StageAnalytics(*sd).SendBonusAnalytics();
    Lib::IPopup* top = gd ? gd->PeekPopup() : nullptr;
    if (gd && top && bonusResultPopup && top == &*bonusResultPopup) gd->PopupRemove(true);
    playBigBonus = false;
    if (BigBonusLevel* big = bigBonusLevel.get()) {
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        disappearTime = big->Disappear();
    }
    if (bigbonusResultPopup) {
        SetActive(bigbonusResultPopup, false);
        if (gd && top && bigResultPopup && top == &*bigResultPopup) gd->PopupRemove(true);
    }
    if (sd && sd->uLocClass) sd->uLocClass->analyticsData.bigbonusspin = 0;
    ClosePopup_After(Lib::kActBigBonusEnd);
}

engine::Routine BonusGame::CoinAniPlayEndCor() {
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    if (BigBonusLevel* big = bigBonusLevel.get()) {
        big->Init(0);
        if (big->gameObject()) big->gameObject()->SetActive(true);
        big->GameLevel::Appear(false);
    }
}

// ----- Big-bonus restore -----

void BonusGame::ImportAction_BigBonus() {
    StageSceneData* sd = sData.get();
    const BonusState& b = *sd->bonusSaveState;
    isBigbonus = true;
    if (BigBonusLevel* big = bigBonusLevel.get()) {
        big->currentMaxCount = b.max;
        big->indexPosition = b.cp;
        if (!b.sel.empty()) big->selectedIndex = b.sel[0];
    }
    if (isFinished) {
        ClosePopupAction = [this] { ClosePopup_BigBonus(); };
        if (gameObject()) gameObject()->SetActive(true);
        StartCoroutine(ImportFinishCor_BigBonus());
        return;
    }
    sd->bonusState &= ~BS::Es_WinBonusGame;
    sd->bonusState |= BS::Es_Manipulate;
    ApplyBigBonusTryRule();
    EnableAction = [this] { return EnableBigBonus(); };
    ChangeScreen = [this] { ChangeScreen_BigBonus(); };
    NextLevelAction = [this] { NextLevel_BigBonus(); };
    ClosePopupAction = [this] { ClosePopup_BigBonus(); };
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(ImportCor());
}

engine::Routine BonusGame::ImportCor_BigBonus() {
    StageSceneData* sd = sData.get();
    while ((sd = sData.get()) && sd->SavedMoney() == 0) co_await engine::NextFrame{};
    isBigbonus = false;
    playBigBonus = true;
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    engine::Ref<BigBonusLevel> big = bigBonusLevel;
    if (!big) co_return;
    if (big->gameObject()) big->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (!big) co_return;
    big->isImport = true;
    big->ImportData();
    big->AppearNext();
    co_await big->ImportCurrentCor();
    ProgressAdd(0.2f);
    co_await WaitLoadGauge();
    if (BigBonusLevel* b = big.get()) b->isImport = false;
    if (!isFinished) PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::ImportFinishCor_BigBonus() {
    StageSceneData* sd = sData.get();
    if (sd) sd->enumStageState &= ~SS::Es_Play;
    engine::Ref<GameLevel> level = bigBonusLevel ? static_cast<GameLevel*>(bigBonusLevel.get()) : CurrentLevel();
    if (GameLevel* l = level.get()) {
        l->ImportData();
        co_await l->ImportFinishCor();
    }
    ProgressAdd(0.2f);
    co_await engine::WaitForSeconds(1.0f);
    NextLevel_BigBonus();
}

// ----- Repeat mode -----

engine::Routine BonusGame::EnableBonus_Repeat() {
    co_await EnableBonus_Common();
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (sd) sd->enumStageState &= ~SS::Es_HitAni;
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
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
            if ((gd = gData.get()) && bonusStartPopup) gd->PopupRemove(true);
            if (ChangeScreen) ChangeScreen();
            bonusPopupEnabled = false;
            anim->Play(kDisappear, 0);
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
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if ((gd = gData.get())) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

int BonusGame::BonusPay() const {
    const StageSceneData* sd = sData.get();
    return sd ? sd->bonusPay : 0;
}

void BonusGame::ChangeScreen_Repeat() {
    SetSelectTimeText();
    ChangeScreen_Std();
}

void BonusGame::NextLevel_Repeat() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (playBigBonus) {
        if (BigBonusLevel* big = bigBonusLevel.get()) {
            EventBag::Trigger(EnumEvent::EvTop_Appear);
            disappearTime = big->GameLevel::Disappear(false);
        }
        NextLevel_Finish();
        return;
    }
    currentLevel += 1;
    if (currentLevel >= sd->bonusPay || HasFlag(sd->bonusState, BS::Es_WinBonusGame)) {
        isBigbonus = gaugeMax > 0 && gaugeLevel >= gaugeMax;
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        if (GameLevel* l = Level(0)) disappearTime = l->Disappear(true);
        NextLevel_Finish_Repeat();
        return;
    }
    SetSelectTimeText();
    if (GameLevel* l = Level(0)) l->Repeat();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

// The big bonus's ending, the same after a plain or a repeated game: the result popup, the coins counted up.
void BonusGame::ShowBigBonusResult() {
    Lib::GlobalData* gd = gData.get();
    StageSceneData* sd = sData.get();
    if (gd) gd->evTop_CoinChange = static_cast<float>(totalMoney), gd->lastWin = totalMoney;
    if (sd) sd->bonusGameLevel = 0;
    GaugeReset();
    if (bigbonusResultPopup) {
        SetActive(bigbonusResultPopup, true);
        PushPopup(bigResultPopup ? &*bigResultPopup : nullptr);
        StartCoroutine(ResultAutoClose());
    }
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    if (gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(CoinCountUp::CoinGetCor(bigbonusResultText, 0, totalMoney, 1.0f));
}

void BonusGame::NextLevel_Finish_Repeat() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd) return;
    sd->bonusState &= ~BS::Es_Manipulate;
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    sd->bonusAction |= BA::Es_Disappear;
    PlaySound(kSoundBonusEnd);
    if (multiplier == 0) multiplier = 1;
    if (isMulti) {
        const int product = static_cast<int>(multiplier * static_cast<float>(totalMoney));
        if (product == 0) {
            if (ClosePopupAction) ClosePopupAction();
        } else {
            if (engine::Text* t = resultText.get()) t->SetText(UtilString::BigMoneyFormat(product, true));
            if (engine::Text* t = resultFormulaText.get())
                t->SetText(TextFormat::Format("{0:0,0} x {1:0,0} = {2:0,0}", totalMoney, multiplier, product));
            OpenResultPopup();
            if (gd) gd->evTop_CoinChange = static_cast<float>(product), gd->lastWin = product;
            StartCoroutine(ResultAutoClose());
        }
    } else if (playBigBonus) {
        ShowBigBonusResult();
    } else {
        sd->bonusAction |= BA::Es_Result;
        StartCoroutine(ResultPopup());
    }
    isFinished = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

} // namespace Tarvo::StageScene_v2::Bonus
