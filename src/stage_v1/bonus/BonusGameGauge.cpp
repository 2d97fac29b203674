// The gauge of a pick game, which fills game by game (at each opening, or by the levels' picks) and may
// put a coin amount from the room's bonus money on each step it reaches, and the mini-jackpot game that a
// full gauge starts: its opening with the decided outcome, its screen, its result and its settlement,
// which empties the gauge.

#include <algorithm>
#include <climits>

#include "core/events/EventBag.h"
#include "core/records/analytics/AnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "stage_kernel/bonus/BigBonusMath.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;

namespace {
const int kLevel = Hash("level");
const int kWin = Hash("win");
const int kReset = Hash("reset");
const int kAppear = Hash("appear");
const int kDisappear = Hash("disappear");
} // namespace

bool BonusGame::GaugeFullForMini() const {
    if (gaugeMax < 1) return false;
    if (gaugeOnStart || !gaugeObject.empty()) return gaugeLevel >= gaugeMax - 1;
    return gaugeLevel >= gaugeMax;
}

void BonusGame::GaugeChange(int changeval) {
    if (gaugeObject.empty() && !gaugeImages.empty()) {
        const int add = std::min(changeval, gaugeMax - gaugeLevel);
        if (add > 0) StartCoroutine(ChangeGaugeFill(add));
    } else if (!gaugeObject.empty() && gaugeOnStart) {
        if (engine::Animator* c = Cell(gaugeObject, gaugeLevel)) {
            Activate(c);
            Trigger(c, kLevel);
        }
        gaugeLevel += 1;
    } else if (!gaugeObject.empty()) {
        // The last step carries no coins.
        if (gaugeLevel < static_cast<int>(gaugeValues.size()) && gaugeLevel < gaugeMax - 1)
            changeGaugeCoinCor = StartCoroutine(GetGaugeCoin());
        if (gaugeLevel < gaugeMax) {
            Trigger(Cell(gaugeObject, gaugeLevel), kWin);
            gaugeLevel += 1;
        }
    }
    if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", gaugeLevel));
    if (StageSceneData* sd = sData.get()) sd->bonusGameLevel = gaugeLevel;
}

engine::Routine BonusGame::GetGaugeCoin() {
    const int step = gaugeLevel;
    if (step < 0 || static_cast<std::size_t>(step) >= gaugeText.size() || !gaugeText[static_cast<std::size_t>(step)] ||
        static_cast<std::size_t>(step) >= gaugeValues.size()) {
        changeGaugeCoinCor = {};
        co_return;
    }
    const int bm = BonusHub(sData.get(), gData.get()).BonusMoney();
    const float gradeOf = step == 0 ? static_cast<float>(bm) : static_cast<float>(gaugeValues.front());
    const int digit = UtilNumber::FindCutGrade(gradeOf, -1);
    const int value = UtilNumber::FormattedNumber(bm, digit);
    gaugeValues[static_cast<std::size_t>(step)] = value;
    totalMoney = Saturated(totalMoney, value);
    engine::Ref<engine::Text> label = gaugeText[static_cast<std::size_t>(step)];
    if (showGaugeAni && showGaugeCoinText) {
        engine::Ref<engine::Animator> ani = showGaugeAni;
        Activate(ani.get());
        StartCoroutine(StepCountUp(showGaugeCoinText, value, digit));
        SetInt(ani.get(), kLevel, step);
        co_await engine::NextFrame{};
        StartCoroutine(StepCountUp(label, value, digit));
        co_await engine::WaitForSeconds(StateLength(ani.get()));
        if (engine::Animator* a = ani.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
    } else {
        co_await StepCountUp(label, value, digit);
    }
    changeGaugeCoinCor = {};
}

engine::Routine BonusGame::StepCountUp(engine::Ref<engine::Text> label, int value, int digit) {
    const float rate = static_cast<float>(value) / (gaugeChangeRate > 0 ? gaugeChangeRate : 1.0f);
    int shown = 0;
    while (shown < value) {
        // A step truncated to nothing would never reach the value: at least one coin a frame.
        const int step = std::max(1, static_cast<int>(rate * engine::Time::smoothDeltaTime()));
        shown = step >= value - shown ? value : shown + step;
        if (engine::Text* t = label.get()) t->SetText(Lib::UtilString::NumberFormat(shown, digit, false));
        if (shown >= value) break;
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = label.get()) t->SetText(Lib::UtilString::NumberFormat(value, digit, false));
}

void BonusGame::GaugeReset() {
    gaugeLevel = 0;
    if (StageSceneData* sd = sData.get()) sd->bonusGameLevel = 0;
    for (const auto& r : gaugeObject) {
        engine::Animator* a = r.get();
        Activate(a);
        Trigger(a, kReset);
    }
    for (const auto& t : gaugeText)
        if (engine::Text* label = t.get()) label->SetText(gaugeDefaultText);
    std::fill(gaugeValues.begin(), gaugeValues.end(), 0);
    for (const auto& r : gaugeImages)
        if (engine::Image* img = r.get()) img->SetFillAmount(1);
    if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", gaugeLevel));
}

// ----- The mini-jackpot game -----

void BonusGame::DecideMiniJackpot(bool restoring) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->manipulate = true;
    const bool newPlayer = restoring ? sd->nStep >= 0
                                     : sd->subStep >= 1 && sd->nStep >= 0 && sd->nStep / sd->subStep < sd->bigStep;
    const int base = miniJackpotLevel ? miniJackpotLevel->baseJackpotCount : 1;
    const StageKernel::PickBonus::BigBonusStart start = StageKernel::PickBonus::BigBonusTryRule(
        sd->jackpotTryCount, sd->bigbonusWin, base, INT_MAX, newPlayer ? 0 : -1, sd->bigCnt, !bigSelCnt.empty(),
        maxFailCount);
    sd->jackpotTryCount = start.tryCount;
    sd->bigbonusWin = start.win;
}

engine::Routine BonusGame::EnableBigBonus() {
    StageSceneData* sd = sData.get();
    if (Lib::GlobalData* gd = gData.get(); gd && gd->udpCoinData) gd->udpCoinData->bb += 1;
    if (sd && sd->gameId == 100) miniPopup = bonusAnim;
    if (!miniStartPopup && miniPopup && miniPopup->gameObject()) {
        if (engine::Button* b = miniPopup->gameObject()->GetComponentInChildren<engine::Button>(true)) {
            BonusStartPopup p;
            p.popupani = miniPopup;
            p.closeButton = b;
            miniStartPopup = p;
        }
    }
    co_await EnableBonus_Common();
    DecideMiniJackpot(false);
    engine::Ref<engine::Animator> popup = miniPopup;
    if (popup) {
        Activate(popup.get());
        PushPopup(nullptr);
        bonusPopupEnabled = true;
        if (miniStartPopup && gData) gData->PushPopup(&*miniStartPopup);
        if (HasParam(popup.get(), kLevel)) {
            if (GameLevel* l = CurrentLevel()) l->SetRatio();
            popup->SetInteger(kLevel, currentLevel + 1);
            if (GameLevel* l = CurrentLevel()) l->SetMaxMoney();
        }
        if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, startWaitTime);
        co_await engine::WaitForSeconds(startWaitTime);
    }
    if (gaugeMax > 0) {
        PlayState(bigBonusGaugeAnim.get(), kAppear);
        if (!gaugeObject.empty()) Trigger(gaugeObject.back().get(), kLevel);
    }
    if (!popup) {
        if (ChangeScreen) ChangeScreen();
    } else if (gaugeLevel >= gaugeMax - 1 && bonusPopupEnabled) {
        bonusPopupEnabled = false;
        if (engine::Animator* a = popup.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
        if (Lib::GlobalData* gd = gData.get()) {
            if (miniStartPopup && gd->PeekPopup() == &*miniStartPopup) (void)gd->PopupRemove(true);
            // A popup without a record on the stack leaves no mark behind it.
            if (!gd->PeekPopup()) gd->topState &= ~Lib::EnumTopState::Es_Popup;
        }
        if (ChangeScreen) ChangeScreen();
    }
    PlaySound(kSoundBonusMusic);
    if (gaugeMax < 1) {
        if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        co_return;
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(Lib::EnumActionState::Engine_BonusGame, 3.0f);
    co_await engine::WaitForSeconds(2.0f);
    if (MiniJackpotLevel* mini = miniJackpotLevel.get()) mini->AppearNext();
    co_await engine::WaitForSeconds(1.0f);
    PlayState(bigBonusGaugeAnim.get(), kDisappear);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

void BonusGame::ChangeScreen_BigBonus() {
    isMini = false;
    playMini = true;
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && !IsMiniLevel(l) && l->gameObject()) l->gameObject()->SetActive(false);
    if (gaugeMax > 0 && !gaugeObject.empty()) {
        const int cells = static_cast<int>(gaugeObject.size());
        if (gaugeLevel > cells - 1) gaugeLevel = cells - 1;
        if (!gaugeOnStart) {
            if (engine::Animator* c = Cell(gaugeObject, gaugeLevel)) {
                Activate(c);
                Trigger(c, kLevel);
            }
            for (int i = 0; i < gaugeLevel; ++i) Trigger(Cell(gaugeObject, i), kWin);
        } else {
            for (int i = 0; i < gaugeLevel; ++i) Trigger(Cell(gaugeObject, i), kLevel);
        }
    }
    if (MiniJackpotLevel* mini = miniJackpotLevel.get()) {
        if (mini->gameObject()) mini->gameObject()->SetActive(true);
        mini->Init();
        mini->Appear();
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(Lib::EnumActionState::Engine_BonusGame);
}

void BonusGame::ShowMiniResult() {
    if (Lib::GlobalData* gd = gData.get())
        gd->evTop_CoinChange = static_cast<float>(totalMoney), gd->lastWin = totalMoney;
    if (StageSceneData* sd = sData.get()) sd->bonusGameLevel = 0;
    GaugeReset();
    if (miniResultPopup) {
        SetActive(miniResultPopup, true);
        PushPopup(bigResultPopup ? &*bigResultPopup : nullptr);
        StartCoroutine(ResultAutoClose());
    }
    EventBag::Invoke(EnumEvent::Ev_BonusCoinGet);
    if (gameObject() && gameObject()->activeInHierarchy())
        StartCoroutine(CoinCountUp::CoinGetCor(miniResultText, 0, totalMoney, 1.0f));
}

void BonusGame::NextLevel_BigBonus() {
    isFinished = true;
    PlaySound(kSoundBonusEnd);
    StageSceneData* sd = sData.get();
    if (sd) sd->SetSpinbarAction(EnumSpinbarAction::Es_Up);
    if (sd && sd->gameId == 600)
        if (MiniJackpotLevel* mini = miniJackpotLevel.get()) (void)mini->Disappear();
    ShowMiniResult();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

void BonusGame::ClosePopup_BigBonus() {
    if (settled_) return;
    isFinished = false;
    SetActive(resultPopup, false);
    const BonusHub hub(sData.get(), gData.get());
    Lib::AnalyticsData* record = hub.Analytics();
    if (record) {
        record->bonusPlayCount += 1;
        record->bonusWinCoin = Saturated(record->bonusWinCoin, totalMoney);
    }
    hub.SendBonusAnalytics();
    Lib::GlobalData* gd = gData.get();
    const Lib::IPopup* top = gd ? gd->PeekPopup() : nullptr;
    if (gd && bonusResultPopup && top == &*bonusResultPopup) (void)gd->PopupRemove(true);
    playMini = false;
    if (MiniJackpotLevel* mini = miniJackpotLevel.get()) {
        EventBag::Trigger(EnumEvent::EvTop_Appear);
        disappearTime = mini->Disappear();
    }
    if (miniResultPopup) {
        SetActive(miniResultPopup, false);
        if ((gd = gData.get()) && bigResultPopup && top == &*bigResultPopup) (void)gd->PopupRemove(true);
    }
    if (record) record->bigbonusspin = 0;
    ClosePopup_After(kActMiniJackpotPaid);
}

engine::Routine BonusGame::StartBigBonus() {
    if (GameLevel* l = Level(0)) (void)l->DisappearBigBonus();
    co_await Lib::UtilRoutine::WaitPopup();
    if (engine::Animator* popup = miniPopup.get(); popup && GaugeFullForMini()) {
        Activate(popup);
        co_await engine::WaitForSeconds(StateLength(popup));
    }
    if (ChangeScreen) ChangeScreen();
    PlaySound(kSoundBonusMusic);
}

engine::Routine BonusGame::CoinAniPlayEndCor() {
    co_await engine::NextFrame{};
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& r : gameLevels)
        if (GameLevel* l = r.get(); l && l->gameObject()) l->gameObject()->SetActive(false);
    if (MiniJackpotLevel* mini = miniJackpotLevel.get()) {
        mini->SetRatio();
        mini->Init();
        if (mini->gameObject()) mini->gameObject()->SetActive(true);
        mini->Appear();
    }
}

} // namespace Tarvo::StageScene::Bonus
