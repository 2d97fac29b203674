#include "stage_kernel/bonus/GameLevel.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "stage_kernel/bonus/BonusAnim.h"
#include "stage_kernel/bonus/BonusGame.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using R = EnumBonusSelectReward;

namespace {
const int kReset = Hash("reset");
const int kAppear = Hash("appear");
const int kNext = Hash("next");
const int kAgain = Hash("again");
const int kDisappear = Hash("disappear");
const int kImport = Hash("import");
const int kImportFs = Hash("importfs");
const int kImportAct = Hash("importAct");
const int kType = Hash("type");
const int kValue = Hash("value");
} // namespace

int GameLevel::RowOf(R kind) const {
    for (std::size_t k = 0; k < rewardType.size(); ++k)
        if (rewardType[k] == kind) return static_cast<int>(k);
    return -1;
}

float GameLevel::Value(int row, int slot) const {
    if (row < 0 || slot < 0 || static_cast<std::size_t>(row) >= rewardValue.size()) return 0;
    return rewardValue[static_cast<std::size_t>(row)].Item(slot);
}

void GameLevel::SetValue(int row, int slot, float v) {
    if (row < 0 || slot < 0) return;
    if (static_cast<std::size_t>(row) >= rewardValue.size()) rewardValue.resize(static_cast<std::size_t>(row) + 1);
    rewardValue[static_cast<std::size_t>(row)].SetItem(slot, v);
}

void GameLevel::ReplaceRow(R kind, const std::vector<float>& values) {
    const int k = RowOf(kind);
    if (k < 0) return;
    if (static_cast<std::size_t>(k) >= rewardValue.size()) rewardValue.resize(static_cast<std::size_t>(k) + 1);
    rewardValue[static_cast<std::size_t>(k)].col = values;
}

int GameLevel::SlotOf(int object) const {
    if (object < 0 || static_cast<std::size_t>(object) >= indexPosition.size()) return object;
    return indexPosition[static_cast<std::size_t>(object)];
}

// ----- Shares and picks of the play -----

void GameLevel::CapPicks(int& picks) const {
    const bool repeat = RepeatsLevel();
    if (!repeat) picks = std::min(picks, ObjectCount() - 1);
}

void GameLevel::FitIndexPositions(int objects) {
    if (static_cast<int>(indexPosition.size()) < objects) {
        indexPosition.resize(static_cast<std::size_t>(objects));
        std::iota(indexPosition.begin(), indexPosition.end(), 0);
    }
}

bool GameLevel::AddPicks(float v, bool orLeaving) {
    currentMaxCount += static_cast<int>(v);
    if (!(v > 0)) return false;
    const auto& list = orLeaving && appearAction.empty() ? disappearAction : appearAction;
    for (const auto& a : list) Trigger(a.get(), kAgain);
    return true;
}

void GameLevel::SetRatio() {
    TakeHubs();
    const int n = ObjectCount();
    if (static_cast<int>(currentSelPer.size()) != n) currentSelPer.assign(static_cast<std::size_t>(n), 0.0f);
    if (const std::vector<float>* shares = StageShares()) {
        const std::size_t m = std::min(static_cast<std::size_t>(n), shares->size());
        for (std::size_t i = 0; i < m; ++i) currentSelPer[i] = (*shares)[i];
        currentMaxCount = maxCount + FailBonus();
    } else {
        currentMaxCount = maxCount;
    }
    CapPicks(currentMaxCount);
    if (fixedReward || currentMaxCount < 1) return;
    // The best picks of a play can pay at most the whole bonus money.
    float sum = 0;
    for (int i = n - 1, k = 0; i >= 0 && k < currentMaxCount; --i, ++k)
        sum += currentSelPer[static_cast<std::size_t>(i)];
    if (sum > 1) {
        const float scale = 1.0f / sum;
        for (float& p : currentSelPer) p *= scale;
    }
}

void GameLevel::InstallSelectAction() {
    switch (selectType) {
    case EnumBonusLevelType::Select:
    case EnumBonusLevelType::Select_Win: SelectAction = [this](int s) { Action_Select(s); }; break;
    case EnumBonusLevelType::Fail: SelectAction = [this](int s) { Action_Fail(s); }; break;
    case EnumBonusLevelType::Pair: SelectAction = [this](int s) { Action_Pair(s); }; break;
    case EnumBonusLevelType::VS: SelectAction = [this](int s) { Action_VS(s); }; break;
    case EnumBonusLevelType::Custom: break;
    }
}

void GameLevel::StopSelectCor() {
    if (selectCor) StopCoroutine(selectCor);
    selectCor = {};
}

void GameLevel::ResetObjects() {
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) o->ResetObject();
    if (resetSelectAfterEvent) resetSelectAfterEvent();
}

void GameLevel::Appear(bool uiappear) {
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(AppearCor(uiappear));
}

engine::Routine GameLevel::DisappearCor(float wait) {
    co_await engine::WaitForSeconds(wait);
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& o : objectOnDisable) SetActive(o, false);
}

float GameLevel::PlayDisappear(bool uidisappear) {
    selectedIndex.clear();
    if (uidisappear) EventBag::Trigger(EnumEvent::EvUI_SpinbarUp);
    for (const auto& a : disappearAction) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        if (HasParam(ani, kAppear)) ani->SetTrigger(kAppear);
        else PlayState(ani, kDisappear);
    }
    return LongestState(disappearAction);
}

engine::Routine GameLevel::HideAfterDisappearCor() {
    co_await engine::NextFrame{};
    const float longest = LongestState(disappearAction);
    if (objectOnDisable.empty()) co_return;
    co_await engine::WaitForSeconds(longest);
    for (const auto& o : objectOnDisable) SetActive(o, false);
}

float GameLevel::DisappearBigBonus() {
    selectedIndex.clear();
    for (const auto& a : repeatAction) PlayState(a.get(), kDisappear);
    return LongestState(repeatAction);
}

void GameLevel::Next() {
    for (const auto& a : disappearAction) TriggerOrPlay(a.get(), kNext);
    for (const auto& o : objectOnDisable) SetActive(o, false);
}

void GameLevel::Repeat() {
    selectCount = currentCount = 0;
    StartCoroutine(RepeatCor());
}

void GameLevel::ResetLevel() {
    ResetObjects();
    for (const auto& a : actionObjects)
        if (ActionObject* o = a.get()) o->ResetObject();
    for (const auto& a : appearAction) {
        engine::Animator* ani = a.get();
        if (ani && ani->gameObject() && ani->gameObject()->activeInHierarchy()) Trigger(ani, kReset);
    }
}

void GameLevel::ResetSelectObjects() { ResetObjects(); }

engine::Routine GameLevel::ImportFinishCor() {
    const bool fs = InFreeSpins();
    for (const auto& a : appearAction) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        Activate(ani);
        if (fs) SetBool(ani, kImportFs, true);
        if (HasParam(ani, kImport)) ani->SetBool(kImport, true);
        else if (HasState(ani, kImport)) ani->Play(kImport, 0);
        else TriggerOrPlay(ani, kAppear);
    }
    co_await engine::NextFrame{};
    if (!importActions.empty()) {
        for (const auto& a : importActions) {
            engine::Animator* ani = a.get();
            if (!ani) continue;
            Activate(ani);
            if (HasParam(ani, kImportAct)) ani->SetTrigger(kImportAct);
            else if (HasState(ani, kImportAct)) ani->Play(kImportAct, 0);
            else TriggerOrPlay(ani, kAppear);
        }
        co_await engine::NextFrame{};
    }
    isImport = false;
}

// ----- Picks -----

void GameLevel::StartActionObjects(const BonusGame* game, bool importing) {
    for (const auto& a : actionObjects)
        if (ActionObject* ao = a.get()) {
            if (game && game->grade >= 0) ao->grade = game->grade;
            if (importing) ao->isImporting = true;
            if (ao->Action) ao->Action();
        }
}

void GameLevel::HandGradeToAnimation(int grade) {
    // Only a level whose scene listens after the pick hands the grade on.
    if (selectAfterEvent.GetPersistentEventCount() == 0 && selectAfterEvent.ListenerCount() == 0) return;
    if (Lib::AnimationEvent* relay = animEvent.get()) relay->paramet.push_back(grade);
    else Lib::AnimationEvent::param() = grade;
}

void GameLevel::Action_Pair(int) { EventBag::Invoke(EnumEvent::Ev_SaveStateLocal); }

// Versus: hands 0, 1 and 2 in a cycle, p beats e when p = e + 1 or p = e - 2.

void GameLevel::SetWinPlayer() { playerValue = enemyValue + 1 < 3 ? enemyValue + 1 : enemyValue - 2; }

void GameLevel::SetLosePlayer() { playerValue = enemyValue >= 1 ? enemyValue - 1 : enemyValue + 2; }

void GameLevel::SetDrawPlayer() { playerValue = enemyValue; }

void GameLevel::SetPlayer() {
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) Trigger(o->actionImage.get(), kAppear);
    isPlaying = true;
}

int GameLevel::ObjectForSaved(int saved, int fallback) const {
    if (Has(R::Grade)) {
        for (int i = 0; i < ObjectCount(); ++i)
            if (const SelectObject* o = Object(i); o && o->grade == saved) return i;
        return fallback;
    }
    return saved >= 0 && saved < ObjectCount() ? saved : -1;
}

engine::Routine GameLevel::ImportAppear(bool oneByOne, float& longest) {
    for (const auto& o : objectOnEnable) SetActive(o, true);
    for (const auto& a : appearAction) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        Activate(ani);
        if (InFreeSpins()) SetBool(ani, kImportFs, true);
        if ((oneByOne || TriggersImportInPlay()) && HasParam(ani, kImport)) ani->SetTrigger(kImport);
        else if (HasState(ani, kImport)) ani->Play(kImport, 0);
        else TriggerOrPlay(ani, kAppear);
        // An earlier level's animators start one a frame.
        if (oneByOne) {
            co_await engine::NextFrame{};
            longest = std::max(longest, StateLength(a.get()));
        }
    }
    if (!oneByOne) {
        co_await engine::NextFrame{};
        longest = std::max(longest, LongestState(appearAction));
    }
    if (importActions.empty()) co_return;
    for (const auto& a : importActions) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        Activate(ani);
        if (oneByOne) {
            if (HasParam(ani, kImport)) ani->SetTrigger(kImport);
            else TriggerOrPlay(ani, kAppear);
            co_await engine::NextFrame{};
            longest = std::max(longest, StateLength(a.get()));
        } else if (HasParam(ani, kImportAct)) {
            ani->SetTrigger(kImportAct);
        } else if (HasState(ani, kImportAct)) {
            ani->Play(kImportAct, 0);
        } else {
            TriggerOrPlay(ani, kAppear);
        }
    }
    if (!oneByOne) {
        co_await engine::NextFrame{};
        longest = std::max(longest, LongestState(importActions));
    }
}

engine::Routine GameLevel::ImportEntranceCor(bool oneByOne, bool reset) {
    if (gameObject()) gameObject()->SetActive(true);
    if (reset) {
        ResetObjects();
        co_await engine::WaitForSeconds(0.1f);
    }
    float longest = 0;
    co_await ImportAppear(oneByOne, longest);
    if (selectType == EnumBonusLevelType::VS) {
        isPlaying = false;
        StartCoroutine(SetEnemy(false));
        co_await engine::WaitForSeconds(enemyWaitTime);
        SetPlayer();
    } else {
        co_await engine::WaitForSeconds(longest);
    }
}

engine::Routine GameLevel::PlayPick(engine::Ref<SelectObject> pick, int position, BonusGame* game, bool import) {
    const int nth = currentCount;
    const bool graded = Has(R::Grade);
    if (SelectObject* o = pick.get(); o && isImport && graded && game) game->grade = o->grade;
    if (!import) {
        StartActionObjects(game, false);
        co_await engine::WaitForSeconds(actionWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
    } else if (graded) {
        StartActionObjects(game, true);
    }
    SelectObject* o = pick.get();
    if (!o) {
        isPlaying = false;
        co_return;
    }
    if (isImport) o->isImporting = true;
    if (o->PlayAction) o->PlayAction(nth);
    const int grade = o->grade;
    if (isImport) {
        selectAfterEvent.Invoke(grade);
        isPlaying = false;
        co_return;
    }
    for (const auto& a : selectAfterActions) {
        engine::Animator* ani = a.get();
        SetInt(ani, kType, grade);
        SetInt(ani, kValue, position);
        Trigger(ani, kAppear);
    }
    engine::Log::Info("set anim param " + std::to_string(grade));
    HandGradeToAnimation(grade);
    if (!import && !selectAfterActions.empty()) co_await engine::WaitForSeconds(selectAfterEventWaitTime);
    if (import) {
        isPlaying = false;
        co_return;
    }
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
}

void GameLevel::ClearImporting(bool objects) {
    if (objects)
        for (int i = 0; i < ObjectCount(); ++i)
            if (SelectObject* o = Object(i)) o->isImporting = false;
    for (const auto& a : actionObjects)
        if (ActionObject* o = a.get()) o->isImporting = false;
}

void GameLevel::AddMultiplierLine(engine::Text* text, float multiplier) {
    if (!text) return;
    if (text->text().empty()) text->SetText(TextFormat::Format("x{0}", multiplier));
    else text->SetText(TextFormat::Format("{0}{1}x{2}", text->text(), "\r\n", multiplier));
}

} // namespace Tarvo::StageKernel::PickBonus
