// What a level does with a tap, by level type: a Select level queues the tap (after the decided outcome,
// when there is one) and pays it, and one routine per level plays the queued picks in order; a Fail level
// plays picks until its misses are used; a Pair level only saves; a VS level plays a duel of three hands.
// Every level ends once its picking has closed and the picks it took have played.

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using R = EnumBonusSelectReward;

namespace {
const int kAppear = Hash("appear");
const int kType = Hash("type");
const int kValue = Hash("value");
const int kWin = Hash("win");

} // namespace

// ----- Select and Select_Win -----

void GameLevel::Action_Select(int selected) {
    StageSceneData* sd = sData.get();
    // A tap past the level's picks (a second object tapped before the first one's reveal) is no pick: it
    // would pay and move the hidden rewards about once more.
    if (!sd || selectCount >= currentMaxCount) return;
    const bool selectWin = selectType == EnumBonusLevelType::Select_Win;
    if (selectWin && sd->winBonusGame) return;
    if (sd->manipulate && !winBonusSelect) {
        if (sd->bigbonusWin && winCount == selectCount) {
            (void)SetSelectSuccess(selected);
        } else {
            // Only a slot the deciding row holds is moved away.
            const int d = DecidingRow(true);
            if (d >= 0 && SlotOf(selected) < rewardValue[static_cast<std::size_t>(d)].Count())
                SetSelectFail_old(selected);
        }
    }
    if (currentCount >= currentMaxCount) return;
    SelectObject* o = Object(selected);
    if (selectCount <= currentMaxCount && o && o->SelectStopAction) o->SelectStopAction();
    if (winBonusSelect) return;
    selectQueue.push_back(selected);
    ++selectCount;
    selectedIndex.push_back(Has(R::Grade) && o ? o->grade : selected);
    const int slot = SlotOf(selected);
    BonusGame* g = Game();
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const float v = Value(static_cast<int>(k), slot);
        switch (rewardType[k]) {
        case R::Coin:
            if (g) g->AddWin(Nearest(v));
            break;
        case R::BigBonus:
            if (g) g->AddWin(Nearest(SaveMoney(static_cast<int>(v))));
            break;
        case R::Multi:
            if (g) g->multiplier += v;
            break;
        case R::Win:
            if (selectType != EnumBonusLevelType::VS && v > 0) winBonusSelect = true;
            break;
        case R::SelectCount:
            if (v <= 0) winBonusSelect = true;
            break;
        default: break;
        }
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (!selectCor) selectCor = StartCoroutine(Select());
}

void GameLevel::Action_Select_old(int selected) {
    StageSceneData* sd = sData.get();
    if (!sd || currentCount >= currentMaxCount || selectCount >= currentMaxCount) return;
    selectQueue.push_back(selected);
    ++selectCount;
    const int slot = SlotOf(selected);
    BonusGame* g = Game();
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const float v = Value(static_cast<int>(k), slot);
        switch (rewardType[k]) {
        case R::Grade:
            if (g) g->grade = static_cast<int>(v);
            break;
        case R::Coin:
            if (g) g->AddWin(Nearest(v));
            break;
        case R::Win:
            if (selectType != EnumBonusLevelType::VS && v > 0) sd->winBonusGame = true;
            break;
        case R::Multi:
            if (g) g->multiplier += v;
            break;
        case R::SelectCount: (void)AddPicks(v, false); break;
        case R::BigBonus:
            if (g) g->AddWin(Nearest(SaveMoney(static_cast<int>(v))));
            break;
        default: break;
        }
    }
    if (g) g->SetLevelMoney();
    if (!selectCor) selectCor = StartCoroutine(Select());
}

engine::Routine GameLevel::Select() {
    const bool selectWin = selectType == EnumBonusLevelType::Select_Win;
    const auto won = [this] {
        const StageSceneData* sd = sData.get();
        return sd && sd->winBonusGame;
    };
    bool closedByWin = false;
    while (!selectQueue.empty() && currentCount < currentMaxCount) {
        const int pick = selectQueue.front();
        selectQueue.pop_front();
        lastPick_ = pick;
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();

        const int slot = SlotOf(pick);
        StageSceneData* sd = sData.get();
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), slot);
            switch (rewardType[k]) {
            case R::Grade:
                if (g) g->grade = static_cast<int>(v);
                break;
            case R::Win:
                if (selectType != EnumBonusLevelType::VS && v > 0 && sd) {
                    sd->winBonusGame = true;
                    EventBag::Trigger(EnumEvent::EvMs_BonusWin);
                }
                break;
            case R::SelectCount:
                if (!AddPicks(v, false) && sd) sd->winBonusGame = true;
                break;
            case R::Count:
                if (g) g->GaugeChange(static_cast<int>(v));
                break;
            default: break;
            }
        }
        if (sd && sd->bonusResultTime == 0) {
            co_await PlayAction(pick, false);
            co_await Lib::UtilRoutine::WaitPopup();
        } else {
            // The reveal plays this pick; the queue goes on meanwhile.
            deferred_.push_back(pick);
            isPlaying = false;
        }
        if ((g = Game())) g->SetLevelMoney();
        if (selectWin && won()) {
            if ((g = Game())) g->GaugeChange(1);
            closedByWin = true;
            break;
        }
        ++currentCount;
        if (currentMaxCount - currentCount > 0)
            if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    }
    selectCor = {};
    // Picking closed early (a win, an empty extra pick) ends the level once its queued picks have played.
    const bool over = closedByWin || currentCount >= currentMaxCount || (selectQueue.empty() && winBonusSelect);
    if (!over) co_return;
    co_await RevealAndEnd(false);
}

engine::Routine GameLevel::RevealAndEnd(bool failLook) {
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    const StageSceneData* sd = sData.get();
    const float resultTime = sd ? sd->bonusResultTime : 0.0f;
    co_await Lib::UtilRoutine::WaitPopup();
    for (int i = 0; i < ObjectCount(); ++i) {
        const bool waiting = std::find(deferred_.begin(), deferred_.end(), i) != deferred_.end();
        if (resultTime > 0 && waiting) {
            StartCoroutine(PlayAction(i, false));
        } else if (SelectObject* o = Object(i)) {
            const bool missed = failLook && oxIndex >= 0 && Value(oxIndex, SlotOf(i)) == 0;
            if (missed) o->ShowFailResult();
            else o->ShowResult();
        }
        co_await engine::WaitForSeconds(resultTime);
    }
    co_await engine::WaitForSeconds(nextWaitTime);
    if (resultTime > 0)
        if (SelectObject* o = Object(lastPick_)) o->ShowResult();
    deferred_.clear();
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine GameLevel::PlayAction(int position, bool import) {
    engine::Ref<SelectObject> ref = Object(position);
    if (!ref) {
        isPlaying = false;
        co_return;
    }
    if (Has(R::Multi))
        if (StageSceneData* sd = sData.get()) sd->selectedMultiplierIndex = position;
    co_await PlayPick(ref, position, Game(), import);
}

// ----- Fail -----

void GameLevel::Action_Fail(int selected) {
    SelectObject* o = Object(selected);
    if (o && o->SelectStopAction) o->SelectStopAction();
    if (currentCount >= currentMaxCount || winBonusSelect) return;
    selectQueue.push_back(selected);
    selectedIndex.push_back(selected);
    const int slot = SlotOf(selected);
    BonusGame* g = Game();
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const float v = Value(static_cast<int>(k), slot);
        switch (rewardType[k]) {
        case R::BigBonus:
            if (g) g->totalMoney = BonusGame::Saturated(g->totalMoney, Nearest(SaveMoney(static_cast<int>(v))));
            break;
        case R::Multi:
            if (g) g->multiplier += v;
            break;
        case R::Coin:
            if (g) g->totalMoney = BonusGame::Saturated(g->totalMoney, Nearest(v));
            break;
        default: break;
        }
    }
    if (oxIndex >= 0 && Value(oxIndex, slot) == 0) winBonusSelect = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (!selectCor) selectCor = StartCoroutine(SelectFail());
}

engine::Routine GameLevel::SelectFail() {
    const bool hasOx = oxIndex >= 0;
    while (!selectQueue.empty() && currentCount < currentMaxCount) {
        const int pick = selectQueue.front();
        selectQueue.pop_front();
        lastPick_ = pick;
        const int slot = SlotOf(pick);
        engine::Log::Warning(Lib::TextFormat::Format("{0} selected", slot));
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), slot);
            if (rewardType[k] == R::Count && g) g->GaugeChange(static_cast<int>(v));
            if (rewardType[k] == R::SelectCount) currentMaxCount += static_cast<int>(v);
        }
        if (!hasOx || Value(oxIndex, slot) != 0) {
            co_await PlayAction(pick, false);
            // Without a row of misses every pick counts, so the level ends with its budget.
            if (!hasOx) ++currentCount;
        } else {
            co_await PlayFailAction(pick);
            co_await Lib::UtilRoutine::WaitPopup();
            if (failWavIndex >= 0) {
                Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundBonusMusic);
                EventBag::Invoke(EnumEvent::EvSn_StopBGM);
                if (Lib::GlobalData* gd = gData.get()) gd->bonusWav = failWavIndex;
                Lib::SoundManager::type() = static_cast<Lib::PlayType>(kSoundBonusClip);
                EventBag::Invoke(EnumEvent::EvSn_Play);
            }
            ++currentCount;
        }
        co_await Lib::UtilRoutine::WaitPopup();
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    }
    selectCor = {};
    // A miss closes picking: the level ends there, whatever misses its budget still allows.
    const bool over = currentCount >= currentMaxCount || (selectQueue.empty() && winBonusSelect);
    if (!over) {
        if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        co_return;
    }
    if (BonusGame* g = Game()) g->isFinished = true;
    co_await RevealAndEnd(true);
}

engine::Routine GameLevel::PlayFailAction(int position) {
    engine::Ref<SelectObject> ref = Object(position);
    const int nth = currentCount - 1;
    for (const auto& a : actionObjects)
        if (auto* ao = a.get(); ao && ao->Action) ao->Action();
    co_await engine::WaitForSeconds(actionWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    SelectObject* o = ref.get();
    if (o && o->PlayFailAction) o->PlayFailAction(nth, true);
    const int grade = o ? o->grade : -1;
    for (const auto& a : selectAfterActions) {
        engine::Animator* ani = a.get();
        SetInt(ani, kType, grade);
        SetInt(ani, kValue, position);
        Trigger(ani, kAppear);
    }
    HandGradeToAnimation(grade);
    if (!selectAfterActions.empty()) co_await engine::WaitForSeconds(selectAfterEventWaitTime);
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- Versus -----

engine::Routine GameLevel::SetEnemy(bool isReset) {
    const int r = RowOf(R::Win);
    const int hands = r >= 0 ? rewardValue[static_cast<std::size_t>(r)].Count() : 0;
    // Drawn aside at once: the shared generator is never left seeded across a wait.
    enemyValue = AsideDraw(0, hands);
    if (isReset) co_await engine::WaitForSeconds(enemyResetTime);
    for (const auto& a : enemyAction) SetInt(a.get(), kValue, enemyValue);
    for (const auto& a : enemyAction) Trigger(a.get(), kAppear);
}

void GameLevel::Action_VS(int) {
    if (!isPlaying) return;
    isPlaying = false;
    const int r = RowOf(R::Win);
    const int hands = r >= 0 ? rewardValue[static_cast<std::size_t>(r)].Count() : 0;
    const int e = enemyValue, p = playerValue;
    enum { Lose = 0, Draw = 1, Win = 2 } outcome = Draw;
    if (hands != 3 || p == e - 1 || p == e + 2) outcome = Lose;
    else if (p == e + 1 || p == e - 2) outcome = Win;
    BonusGame* g = Game();
    if (outcome == Lose) {
        for (int i = 0; i < ObjectCount(); ++i)
            if (SelectObject* o = Object(i)) SetBool(o->actionImage.get(), kWin, false);
    } else if (outcome == Win) {
        playerValue = e - 2 >= 0 ? e - 2 : e + 1;
        for (int i = 0; i < ObjectCount(); ++i)
            if (SelectObject* o = Object(i)) SetBool(o->actionImage.get(), kWin, true);
        if (StageSceneData* sd = sData.get()) sd->winBonusGame = true;
        if (g) g->GaugeChange(1);
    } else if (g) {
        g->currentLevel -= 1;
    }
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) SetInt(o->actionImage.get(), kValue, playerValue + 1);
    if (!repeatAction.empty()) SetInt(repeatAction.front().get(), kWin, static_cast<int>(outcome) + 1);
    ++currentCount;
    StartCoroutine(ActionVSCor());
}

engine::Routine GameLevel::ActionVSCor() {
    AnimRef first = repeatAction.empty() ? AnimRef{} : repeatAction.front();
    co_await engine::WaitForSeconds(StateLength(first.get()));
    co_await Lib::UtilRoutine::WaitPopup();
    SetInt(first.get(), kWin, 0);
    const StageSceneData* sd = sData.get();
    if (currentCount < currentMaxCount && !(sd && sd->winBonusGame)) co_return;
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    co_await engine::WaitForSeconds(nextWaitTime);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

} // namespace Tarvo::StageScene::Bonus
