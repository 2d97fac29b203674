#include "stage_kernel/bonus/BonusGame.h"

#include <algorithm>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "engine/base/Clock.h"
#include "stage_kernel/StageStateLevel.h"
#include "stage_kernel/bonus/BonusAnim.h"
#include "stage_kernel/bonus/BonusSound.h"
#include "stage_kernel/bonus/CoinCountUp.h"
#include "stage_kernel/bonus/GameLevel.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilString;

namespace {
const int kDisappear = Hash("disappear");
} // namespace

// ----- The popups on the popup stack -----

void BonusGame::BonusStartPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void BonusGame::BonusStartPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

void BonusGame::BonusResultPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}

void BonusGame::BonusResultPopup::DisablePopup() {
    if (engine::Animator* a = popupani.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

void BonusGame::TakeStartPopup() {
    Lib::GlobalData::RegisterFeaturePopup<BonusStartPopup>();
    Lib::GlobalData::RegisterFeaturePopup<BonusResultPopup>();
    if (engine::GameObject* popup = bonusPopup.get()) {
        bonusAnim = popup->GetComponent<engine::Animator>();
        if (engine::Button* b = popup->GetComponentInChildren<engine::Button>(true)) {
            BonusStartPopup p;
            p.popupani = bonusAnim;
            p.closeButton = b;
            bonusStartPopup = p;
        }
    }
    EventRegister();
    EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, this, &BonusGame::OnBonusEnded);
}

void BonusGame::DropOwnPopups() {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    const auto mine = [this](const Lib::IPopup* p) {
        return p && ((bonusStartPopup && p == &*bonusStartPopup) || (bonusResultPopup && p == &*bonusResultPopup) ||
                     (bigResultPopup && p == &*bigResultPopup) || (miniStartPopup && p == &*miniStartPopup));
    };
    while (mine(gd->PeekPopup())) (void)gd->PopupRemove(false);
}

void BonusGame::EventRegister() {
    if (eventRegistered) return;
    eventRegistered = true;
    EventBag::AddListening(EnumEvent::Ev_StartBonus, this, &BonusGame::Ev_StartBonus);
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, this, &BonusGame::Ev_EndBonusLevel);
    EventBag::AddListening(EnumEvent::EvUI_ObjectSelect, this, &BonusGame::EvUI_ObjectSelect);
    EventBag::AddListening(EnumEvent::Ev_ExportBonus, this, &BonusGame::Ev_ExportBonus);
    EventBag::AddListening(EnumEvent::Ev_ImportBonus, this, &BonusGame::Ev_ImportBonus);
    EventBag::AddListening(EnumEvent::Ev_ExternalBonus, this, &BonusGame::Ev_ExternalBonus);
    EventBag::AddListening(EnumEvent::EvCa_PlayEn, this, &BonusGame::EvCa_PlayEn);
    EventBag::AddListening(EnumEvent::Ev_ImportGauge, this, &BonusGame::Ev_ImportGauge);
}

void BonusGame::TakeDown() {
    EventUnRegister();
    SetEnabled(false);
    if (gameObject()) gameObject()->SetActive(false);
}

void BonusGame::EventUnRegister() {
    if (!eventRegistered) return;
    eventRegistered = false;
    EventBag::RemoveListening(EnumEvent::Ev_StartBonus, this, &BonusGame::Ev_StartBonus);
    EventBag::RemoveListening(EnumEvent::Ev_EndBonusLevel, this, &BonusGame::Ev_EndBonusLevel);
    EventBag::RemoveListening(EnumEvent::EvUI_ObjectSelect, this, &BonusGame::EvUI_ObjectSelect);
    EventBag::RemoveListening(EnumEvent::Ev_ExportBonus, this, &BonusGame::Ev_ExportBonus);
    EventBag::RemoveListening(EnumEvent::Ev_ImportBonus, this, &BonusGame::Ev_ImportBonus);
    EventBag::RemoveListening(EnumEvent::Ev_ExternalBonus, this, &BonusGame::Ev_ExternalBonus);
    EventBag::RemoveListening(EnumEvent::EvCa_PlayEn, this, &BonusGame::EvCa_PlayEn);
    EventBag::RemoveListening(EnumEvent::Ev_ImportGauge, this, &BonusGame::Ev_ImportGauge);
}

void BonusGame::EvCa_PlayEn() {
    if (!settlementPending_) return;
    settlementPending_ = false;
    if (coinAniAction) EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
}

engine::Routine BonusGame::EnableBonus_Common() {
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, 0.5f);
    co_await Lib::UtilRoutine::WaitPopup();
    PlaySound(kSoundBonusStart);
    EventBag::Trigger(EnumEvent::EvPop_Close);
    EventBag::Trigger(EnumEvent::EvUI_AutoClose);
    EventBag::Trigger(EnumEvent::EvUI_BetClose);
    EventBag::Trigger(EnumEvent::EvTop_Disappear);
    EndHitAni();
    EventBag::Invoke(EnumEvent::EvEp_StopHighlight);
    EventBag::Invoke(EnumEvent::EvRg_HideLock);
}

void BonusGame::ShowMultiResult(int result, int multiIndex) {
    if (engine::Text* t = resultFormulaText.get())
        t->SetText(TextFormat::Format("{0:0,0}X{1:N1}={2:0,0} c", totalMoney, multiplier, result));
    if (engine::Text* t = resultText ? resultText.get() : resultTmpro.get())
        t->SetText(UtilString::MoneyFormat(totalMoney));
    if (engine::Text* t = multiText.get()) t->SetText(TextFormat::Format("x{0}", multiplier));
    if (engine::Image* img = multiImage.get())
        if (multiIndex >= 0 && static_cast<std::size_t>(multiIndex) < multiSpr.size())
            img->SetSprite(multiSpr[static_cast<std::size_t>(multiIndex)]);
}

engine::Routine BonusGame::WaitQuietScreen() {
    for (;;) {
        const Lib::GlobalData* gd = gData.get();
        const bool popup = gd && Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
        if (!changeGaugeCoinCor && !popup) break;
        co_await engine::NextFrame{};
    }
}

void BonusGame::PushPopup(Lib::IPopup* popup) {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    gd->topState |= Lib::EnumTopState::Es_Popup;
    if (popup) gd->PushPopup(popup);
}

void BonusGame::CloseBonusPopup() {
    if (!bonusPopupEnabled) return;
    StopSound(kSoundBonusStart);
    StartCoroutine(ClosePopupCor());
}

engine::Routine BonusGame::ClosePopupCor() {
    Lib::GlobalData* gd = gData.get();
    if (bonusStartPopup && gd) gd->PopupRemove(true);
    bonusPopupEnabled = false;
    engine::Ref<engine::Animator> anim = bonusAnim;
    PlayState(anim.get(), kDisappear);
    if (ChangeScreen) ChangeScreen();
    co_await engine::WaitForSeconds(StateLength(anim.get()));
    SetActive(bonusPopup, false);
    if ((gd = gData.get())) gd->topState &= ~Lib::EnumTopState::Es_Popup;
}

engine::Routine BonusGame::ResultAutoClose() {
    const Lib::GlobalData* gd = gData.get();
    co_await engine::WaitForSeconds(gd ? gd->bonus.autoCloseTi : 2.0f);
    gd = gData.get();
    const engine::GameObject* popup = resultPopup.get();
    if (gd && gd->bonus.autoClose && popup && popup->activeSelf() && bonusResultPopup)
        if (engine::Button* b = bonusResultPopup->closeButton.get()) b->onClick.Invoke();
}

void BonusGame::ResultPopupAnim() {
    const float start = static_cast<float>(totalMoney);
    const float end = static_cast<float>(static_cast<int>(multiplier * static_cast<float>(totalMoney)));
    resultPopupCor = StartCoroutine(ResultCountCor(start, end));
}

engine::Routine BonusGame::ResultCountCor(float start, float end) {
    // Counted in floating point: a step below one coin per frame still advances and ends on the exact end.
    double shown = start;
    engine::Text* label = resultText ? resultText.get() : resultTmpro.get();
    while (shown < end) {
        shown += static_cast<double>(end - start) * static_cast<double>(engine::Time::smoothDeltaTime());
        if (shown > end) shown = end;
        if ((label = resultText ? resultText.get() : resultTmpro.get()))
            label->SetText(UtilString::MoneyFormat(static_cast<std::int64_t>(shown)));
        if (shown >= end) break;
        co_await engine::NextFrame{};
    }
    if ((label = resultText ? resultText.get() : resultTmpro.get()))
        label->SetText(UtilString::MoneyFormat(static_cast<std::int64_t>(end)));
    resultPopupCor = {};
}

void BonusGame::ClosePopup() {
    if (ClosePopupAction) ClosePopupAction();
}

void BonusGame::SetLevelMoney() {
    if (!getTotalMoney) {
        addMoneys.push_back(addedMoney);
        if (!moneyText.empty()) {
            const std::size_t i = std::min(static_cast<std::size_t>(std::max(currentLevel, 0)), moneyText.size() - 1);
            StartCoroutine(CoinCountUp::CoinGetCor(moneyText[i], 0, addedMoney, 0.5f));
        }
    } else if (moneyTmpro) {
        StartCoroutine(CoinCountUp::CoinGetCor(moneyTmpro, totalMoney - addedMoney, addedMoney, 0.5f));
    }
}

void BonusGame::SetSelectTimeText() {
    const int left = BonusPay() - currentLevel;
    if (engine::Text* t = countText.get()) {
        t->SetText(std::to_string(left));
        return;
    }
    engine::Image* img = countImage.get();
    if (!img) return;
    if (left > 1) {
        SetActive(selectTime, false);
        SetActive(selectTimes, true);
        if (img->gameObject()) img->gameObject()->SetActive(true);
        const int i = left - 2;
        if (i >= 0 && static_cast<std::size_t>(i) < countSpr.size())
            img->SetSprite(countSpr[static_cast<std::size_t>(i)]);
    } else {
        SetActive(selectTime, true);
        SetActive(selectTimes, false);
        if (img->gameObject()) img->gameObject()->SetActive(false);
    }
}

void BonusGame::ResetTime() {
    startTime = engine::Clock::UtcNowMs();
    if (engine::Text* t = resetTimeText.get()) {
        const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(maxDateTime).count();
        t->SetText(TextFormat::Format("{0:00}:{1:00}", minutes / 60, minutes % 60));
    }
}

engine::Routine BonusGame::CheckResetTime() {
    const std::int64_t maxMs = static_cast<std::int64_t>(maxDateTime.count()) * 1000;
    const auto left = [&] {
        return maxMs - (engine::Clock::UtcNowMs() - startTime.value_or(engine::Clock::UtcNowMs()));
    };
    std::int64_t remain = left();
    if (remain < 0) startTime = engine::Clock::UtcNowMs();
    if (remain <= 0) co_return;
    while (remain > 0) {
        remain = left();
        if (engine::Text* t = resetTimeText.get()) {
            const std::int64_t secs = std::max<std::int64_t>(remain, 0) / 1000;
            if (secs > 3600) t->SetText(TextFormat::Format("{0:00}:{1:00}", secs / 3600, (secs / 60) % 60));
            else t->SetText(TextFormat::Format("{0:00}:{1:00}", secs / 60, secs % 60));
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void BonusGame::ChooseStrategies(bool special, bool resetLevel) {
    ChangeScreen = [this] { ChangeScreen_Std(); };
    ClosePopupAction = [this] { ClosePopup_Std(); };
    EnableAction = [this] { return EnableBonus(); };
    if (special) {
        ChangeScreen = [this] { ChangeScreen_BigBonus(); };
        NextLevelAction = [this] { NextLevel_BigBonus(); };
        EnableAction = [this] { return EnableBigBonus(); };
        ClosePopupAction = [this] { ClosePopup_BigBonus(); };
        return;
    }
    switch (pageChangeType) {
    case EnumBonusNextType::None: NextLevelAction = [this] { NextLevel_Finish(); }; break;
    case EnumBonusNextType::Page: NextLevelAction = [this] { NextLevel_Page(); }; break;
    case EnumBonusNextType::Change:
        NextLevelAction = [this] { NextLevel_Change(); };
        if (ChangeClosesOwnWay()) ClosePopupAction = [this] { ClosePopup_Change(); };
        break;
    case EnumBonusNextType::Ani: NextLevelAction = [this] { NextLevel_Ani(); }; break;
    case EnumBonusNextType::Repeat:
        ChangeScreen = [this] { ChangeScreen_Repeat(); };
        NextLevelAction = [this] { NextLevel_Repeat(); };
        EnableAction = [this] { return EnableBonus_Repeat(); };
        if (resetLevel) currentLevel = 0;
        break;
    }
}

void BonusGame::WriteSaved(BonusState& b, int pay) const {
    b.co = totalMoney;
    b.id = bonusGameIndex;
    b.pay = pay;
    b.lv = currentLevel;
    b.end = isFinished;
    b.mu = multiplier;
    b.lco = addMoneys;
}

int BonusGame::ReadSaved(const BonusState& b) {
    totalMoney = b.co;
    bonusGameIndex = b.id;
    currentLevel = b.lv;
    isFinished = b.end;
    multiplier = b.mu;
    addMoneys = b.lco;
    return b.pay;
}

void BonusGame::StartImport(bool special) {
    if (special) ImportAction = [this] { ImportAction_BigBonus(); };
    else if (pageChangeType == EnumBonusNextType::Repeat) ImportAction = [this] { ImportAction_Repeat(); };
    else ImportAction = [this] { ImportAction_Std(); };
    ImportAction();
}

void BonusGame::ShowLevelInPlay() {
    if (GameLevel* special = SpecialLevel(); special && special->gameObject()) special->gameObject()->SetActive(false);
    for (int i = 0; i < LevelCount(); ++i)
        if (GameLevel* l = LevelAt(i); l && l->gameObject()) l->gameObject()->SetActive(i == currentLevel);
    ShowGaugeOnScreen();
    if (GameLevel* l = LevelAt(currentLevel)) l->Appear(UiDisappearFirst);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
    if (resetTimeText) StartCoroutine(CheckResetTime());
}

void BonusGame::HandPick(bool special, int selected) {
    GameLevel* target = special                                       ? SpecialLevel()
                        : pageChangeType == EnumBonusNextType::Repeat ? LevelAt(0)
                                                                      : LevelAt(currentLevel);
    if (target && target->SelectAction) target->SelectAction(selected);
}

void BonusGame::NextLevel_Change() {
    EventBag::Trigger(EnumEvent::EvTop_Appear);
    if (GameLevel* l = LevelAt(currentLevel)) disappearTime = l->Disappear(true);
    NextLevel_Finish();
}

void BonusGame::OpenResultPopup() {
    SetActive(resultPopup, true);
    PushPopup(bonusResultPopup ? &*bonusResultPopup : nullptr);
}

} // namespace Tarvo::StageKernel::PickBonus
