// What a level does with a tap: the pick handler of its kind queues the tap (after the forced outcome, when
// there is one), and one routine per level plays the queued picks in order, pays each picked slot into the
// game, moves the gauge, reveals the board at the end and hands the end of the level back to the game.

#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusRandom.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using R = Lib::EnumBonusSelectReward;
using BS = EnumBonusState;
using BA = EnumBonusAction;

namespace {
const int kAppear = Hash("appear");
const int kType = Hash("type");
const int kValue = Hash("value");
const int kWin = Hash("win");

float SaveMoney(const StageSceneData* sd, int g) {
    if (!sd) return 0;
    const auto& save = sd->jsonRule_Engine.initOption.jackpotOption.saveMoney;
    return g >= 0 && static_cast<std::size_t>(g) < save.size() ? save[static_cast<std::size_t>(g)] : 0.0f;
}
} // namespace

// ----- Select and Select_Win -----

void GameLevel::Action_Select(int selected) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (selectType == EnumBonusLevelType::Select_Win && HasFlag(sd->bonusState, BS::Es_WinBonusGame)) return;
    if (Has(R::Multi)) {
        SetMultiResult(selected);
    } else if (HasFlag(sd->bonusState, BS::Es_Manipulate) && sd->CheckBonusAction(BA::Es_Cheat)) {
        if (HasFlag(sd->bonusState, BS::Es_BigbonusWin) && winCount == selectCount) (void)SetSelectSuccess(selected);
        else SetSelectFail(selected);
    }
    if (currentCount >= currentMaxCount) return;
    selectQueue.push_back(selected);
    ++selectCount;
    if (selectCount <= currentMaxCount)
        if (SelectObject* o = Object(selected); o && o->SelectStopAction) o->SelectStopAction();
    if (!selectCor) selectCor = StartCoroutine(Select());
}

engine::Routine GameLevel::Select() {
    StageSceneData* sd = sData.get();
    const bool selectWin = selectType == EnumBonusLevelType::Select_Win;
    const auto won = [sd] { return sd && HasFlag(sd->bonusState, BS::Es_WinBonusGame); };
    for (;;) {
        if (selectQueue.empty() || currentCount >= currentMaxCount) break;
        currentPick_ = selectQueue.front();
        selectQueue.pop_front();
        while (isPlaying) co_await engine::NextFrame{};
        if (selectWin && won()) co_return;
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();

        const int slot = SlotOf(currentPick_);
        int gaugeSteps = 0, gaugeCell = -1;
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), slot);
            switch (rewardType[k]) {
            case R::OX: break;
            case R::Grade:
                if (g) g->grade = static_cast<int>(v);
                break;
            case R::Coin:
            case R::CountCoin:
                if (g) g->totalMoney += static_cast<int>(v), g->addedMoney = static_cast<int>(v);
                break;
            case R::Win:
                if (selectType != EnumBonusLevelType::VS && v > 0 && sd) {
                    sd->bonusState |= BS::Es_WinBonusGame;
                    EventBag::Trigger(EnumEvent::EvMs_BonusWin);
                }
                break;
            case R::Multi:
                if (g) g->multiplier += v;
                break;
            case R::SelectCount:
                if (!AddPicks(v, false) && sd) sd->bonusState |= BS::Es_WinBonusGame;
                break;
            case R::BigBonus: {
                const int a = static_cast<int>(SaveMoney(sd, static_cast<int>(v)));
                if (g) g->totalMoney += a, g->addedMoney = a;
                break;
            }
            case R::Count: gaugeSteps = static_cast<int>(v); break;
            case R::Find:
                engine::Log::Info("find " + std::to_string(v));
                if (static_cast<int>(v) >= 0) gaugeCell = static_cast<int>(v);
                break;
            }
        }
        const bool animateNow = !sd || sd->optBonusResultTime == 0;
        if (animateNow) {
            co_await PlayActionCor(currentPick_, false);
            co_await Lib::UtilRoutine::WaitPopup();
        }
        if ((g = Game())) g->SetLevelMoney();

        engine::Ref<SelectObject> picked = Object(currentPick_);
        if (selectWin && won()) {
            PlayBonusClip(winWavIndex);
            if (sd) sd->bonusAction |= BA::Es_Gauge;
            if ((g = Game())) {
                co_await g->MoveToGauge(picked, g->gaugeLevel, true);
                if ((g = Game())) g->GaugeChange(1, true);
            }
            break;
        }
        if (gaugeCell >= 0) {
            if ((g = Game())) co_await g->MoveToGauge(picked, gaugeCell, false);
            if (sd) sd->bonusAction |= BA::Es_Gauge;
            if ((g = Game())) g->FindGaugeChange(gaugeCell);
        } else if (gaugeSteps > 0) {
            if (sd) sd->bonusAction |= BA::Es_Gauge;
            if ((g = Game())) g->GaugeChange(gaugeSteps, false);
        }
        ++currentCount;
        if (currentMaxCount - currentCount > 0)
            if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    }
    selectCor = {};
    if (currentCount != currentMaxCount && !(selectWin && won())) co_return;

    // The level is over: reveal the board, then hand the end back to the game.
    if (sd) sd->bonusAction |= BA::Es_Next;
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    co_await Lib::UtilRoutine::WaitPopup();
    const float resultTime = sd ? sd->optBonusResultTime : 0.0f;
    for (int i = 0; i < ObjectCount(); ++i) {
        if (resultTime > 0 && i == currentPick_) StartCoroutine(PlayActionCor(i, false));
        else if (SelectObject* o = Object(i)) o->ShowResult();
        co_await engine::WaitForSeconds(resultTime);
    }
    co_await engine::WaitForSeconds(nextWaitTime);
    if (resultTime > 0)
        if (SelectObject* o = Object(currentPick_)) o->ShowResult();
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine GameLevel::PlayActionCor(int index, bool import) {
    engine::Ref<SelectObject> ref = Object(index);
    SelectObject* o = ref.get();
    if (!o) {
        isPlaying = false;
        co_return;
    }
    const bool graded = Has(R::Grade);
    if (!isImport) {
        const int record = graded ? o->grade : index;
        (selectType == EnumBonusLevelType::Fail ? openedIndex : selectedIndex).push_back(record);
    }
    if (Has(R::Multi))
        if (StageSceneData* sd = sData.get()) sd->selectedMultiplierIndex = index;
    co_await PlayPick(ref, index, Game(), import);
}

// ----- Fail -----

void GameLevel::Action_Fail(int selected) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (HasFlag(sd->bonusState, BS::Es_Manipulate) && sd->CheckBonusAction(BA::Es_Cheat)) {
        ++selectStopCount;
        if (winCount >= selectStopCount) (void)SetSelectNoFail(selected);
        else SetSelectFail(selected);
    }
    if (!isImport) selectedIndex.push_back(selected);
    if (SelectObject* o = Object(selected); o && o->SelectStopAction) o->SelectStopAction();
    if (currentCount < currentMaxCount) {
        selectQueue.push_back(selected);
        if (!selectCor) selectCor = StartCoroutine(SelectFail());
    }
}

engine::Routine GameLevel::SelectFail() {
    StageSceneData* sd = sData.get();
    for (;;) {
        if (selectQueue.empty() || currentCount >= currentMaxCount) break;
        currentPick_ = selectQueue.front();
        selectQueue.pop_front();
        const int slot = SlotOf(currentPick_);
        engine::Log::Info(std::to_string(slot) + " selected");
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();
        int gaugeSteps = 0;
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), slot);
            switch (rewardType[k]) {
            case R::Coin:
            case R::CountCoin:
                if (g) g->totalMoney += static_cast<int>(v);
                break;
            case R::Multi:
                if (g) g->multiplier += v;
                break;
            case R::SelectCount: currentMaxCount += static_cast<int>(v); break;
            case R::BigBonus:
                if (g) g->totalMoney += static_cast<int>(SaveMoney(sd, static_cast<int>(v)));
                break;
            case R::Count: gaugeSteps = static_cast<int>(v); break;
            default: break;
            }
        }
        const bool success = oxIndex < 0 || Value(oxIndex, slot) != 0;
        if (success) {
            co_await PlayActionCor(currentPick_, false);
        } else {
            co_await PlayFailActionCor(currentPick_);
            co_await Lib::UtilRoutine::WaitPopup();
            if (failWavIndex >= 0) {
                StopBonusMusic();
                PlayBonusClip(failWavIndex);
            }
            ++currentCount;
        }
        ++selectCount;
        if (gaugeSteps > 0) {
            if (sd) sd->bonusAction |= BA::Es_Gauge;
            if ((g = Game())) g->GaugeChange(gaugeSteps, false);
        }
        co_await Lib::UtilRoutine::WaitPopup();
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    }
    selectCor = {};
    allPicked_ = Has(R::Count) && selectCount == ObjectCount() - currentMaxCount;
    if (currentCount != currentMaxCount && !allPicked_) {
        if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        co_return;
    }
    if (BonusGame* g = Game()) g->isFinished = true;
    if (sd) sd->bonusAction |= BA::Es_Next;
    co_await engine::WaitForSeconds(lastShowTime);
    co_await Lib::UtilRoutine::WaitPopup();
    for (int i = 0; i < ObjectCount(); ++i) {
        SelectObject* o = Object(i);
        if (!o) continue;
        if (oxIndex < 0 || Value(oxIndex, SlotOf(i)) != 0 || allPicked_) o->ShowResult();
        else o->ShowFailResult();
    }
    co_await engine::WaitForSeconds(nextWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine GameLevel::PlayFailActionCor(int index) {
    const int pickNumber = currentCount - 1;
    for (const auto& a : actionObjects)
        if (ActionObject* ao = a.get(); ao && ao->Action) ao->Action();
    co_await engine::WaitForSeconds(actionWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    engine::Ref<SelectObject> ref = Object(index);
    if (SelectObject* o = ref.get()) {
        if (o->PlayAction) o->PlayAction(pickNumber);
        for (const auto& a : selectAfterActions) {
            engine::Animator* ani = a.get();
            SetInt(ani, kType, o->grade);
            SetInt(ani, kValue, index);
            Trigger(ani, kAppear);
        }
        HandGradeToAnimation(o->grade);
    }
    if (!selectAfterActions.empty()) co_await engine::WaitForSeconds(selectAfterEventWaitTime);
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- Versus: hands 0, 1 and 2 in a cycle, p beats e when p = e + 1 or p = e - 2 -----

engine::Routine GameLevel::SetEnemy(bool isReset) {
    engine::Random* shared = engine::Engine::Current() ? &engine::Engine::Current()->random() : nullptr;
    const engine::Random::State kept = shared ? shared->GetState() : engine::Random::State{};
    if (shared) shared->InitState(UtcMillisecond());
    const int winLength = RowOf(R::Win) >= 0 ? rewardValue[static_cast<std::size_t>(RowOf(R::Win))].Count() : 0;
    enemyValue = shared ? shared->Range(0, winLength) : 0;
    const int outcome = Game() ? Game()->GetWinResult() : 0;
    switch (outcome) {
    case 2: SetWinPlayer(); break;
    case 1: SetDrawPlayer(); break;
    case 0: SetLosePlayer(); break;
    default: break;
    }
    if (isReset) co_await engine::WaitForSeconds(enemyResetTime);
    for (const auto& a : enemyAction) SetInt(a.get(), kValue, enemyValue);
    // Draws made by others while this waited are undone with the rest.
    if ((shared = engine::Engine::Current() ? &engine::Engine::Current()->random() : nullptr)) shared->SetState(kept);
    for (const auto& a : enemyAction) Trigger(a.get(), kAppear);
}

void GameLevel::Action_VS(int) {
    if (!isPlaying) return;
    isPlaying = false;
    StageSceneData* sd = sData.get();
    const int winRow = RowOf(R::Win);
    int result = 0;
    if (winRow >= 0 && rewardValue[static_cast<std::size_t>(winRow)].Count() == 3) {
        const int p = playerValue, e = enemyValue;
        if (p == e) result = 1;
        else if (p == e + 1 || p == e - 2) result = 2;
    }
    const auto setWinBool = [this](bool win) {
        for (const auto& r : selectObjects)
            if (SelectObject* o = r.get()) SetBool(o->actionImage.get(), kWin, win);
    };
    if (result == 0) {
        setWinBool(false);
        selectedIndex.push_back(0);
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    } else if (result == 2) {
        SetWinPlayer();
        setWinBool(true);
        selectedIndex.push_back(2);
        if (sd) sd->bonusState |= BS::Es_WinBonusGame, sd->bonusAction |= BA::Es_Gauge;
        if (BonusGame* g = Game()) g->GaugeChange(1, false);
    } else if (BonusGame* g = Game()) {
        // A draw brings the same level back through the game's next-level step.
        g->currentLevel -= 1;
    }
    for (const auto& r : selectObjects)
        if (SelectObject* o = r.get()) SetInt(o->actionImage.get(), kValue, playerValue + 1);
    if (!repeatAction.empty()) SetInt(repeatAction.front().get(), kWin, result + 1);
    ++currentCount;
    StartCoroutine(ActionVSCor());
}

engine::Routine GameLevel::ActionVSCor() {
    StageSceneData* sd = sData.get();
    engine::Animator* first = repeatAction.empty() ? nullptr : repeatAction.front().get();
    co_await engine::WaitForSeconds(StateLength(first));
    co_await Lib::UtilRoutine::WaitPopup();
    if (!repeatAction.empty()) SetInt(repeatAction.front().get(), kWin, 0);
    const bool won = sd && HasFlag(sd->bonusState, BS::Es_WinBonusGame);
    if (currentCount < currentMaxCount && !won) {
        // Another bout: a new enemy hand, then taps again (a bout that is not won must not hang the level).
        StartCoroutine(SetEnemy(true));
        co_await engine::WaitForSeconds(enemyWaitTime + enemyResetTime);
        co_await Lib::UtilRoutine::WaitPopup();
        SetPlayer();
        co_return;
    }
    if (sd) sd->bonusAction |= BA::Es_Next;
    if (lastShowTime > 0 && won) {
        float wait = lastShowTime;
        if (const BonusGame* g = Game(); g && !g->showGaugeCoinText.empty() && sd)
            wait += sd->countStopInterval * static_cast<float>(g->showGaugeCoinText.size() + 1);
        co_await engine::WaitForSeconds(wait);
    }
    co_await engine::WaitForSeconds(nextWaitTime);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

} // namespace Tarvo::StageScene_v2::Bonus
