#include "stage_kernel/bonus/SelectObject.h"

#include <algorithm>
#include <string>

#include "core/events/EventBag.h"
#include "engine/ui/EventTrigger.h"
#include "stage_kernel/bonus/BonusAnim.h"
#include "stage_kernel/bonus/BonusSound.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {
const int kReset = Hash("reset");
const int kStart = Hash("start");
const int kPicked = Hash("1");
const int kMissed = Hash("2");
const int kNext = Hash("next");
const int kUnpicked = Hash("99");
const int kFailUnpicked = Hash("98");
const int kGrade = Hash("grade");
const int kSuccess = Hash("success");
const int kFail = Hash("fail");
const int kImport = Hash("import");
const int kImportResult = Hash("importResult");
const int kState = Hash("state");
} // namespace

engine::Text* SelectObject::RewardLabel() const {
    if (engine::Text* t = fixedText.get()) return t;
    return rewardText.get();
}

void SelectObject::Init(const std::vector<EnumBonusSelectReward>& rewardType) {
    grade = -1;
    const bool graded = std::find(rewardType.begin(), rewardType.end(), EnumBonusSelectReward::Grade) !=
                            rewardType.end() ||
                        std::find(rewardType.begin(), rewardType.end(), EnumBonusSelectReward::Count) !=
                            rewardType.end();
    if (graded) {
        PlayAction = [this](int n) { PlayActionGrade(n); };
        PlayFailAction = [this](int n, bool s) { PlayFailActionGrade(n, s); };
        SelectStopAction = [this] { SelectStopActionGrade(); };
    } else {
        PlayAction = [this](int n) { PlayActionNormal(n); };
        PlayFailAction = [this](int n, bool s) { PlayFailActionNormal(n, s); };
        SelectStopAction = [this] { SelectStopActionNormal(); };
    }
    nth = -1;
    selected = false;
    if (engine::Animator* a = actionImage.get()) a->Rebind();
    if (!gameObject()) return;
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    // Entries set in the scene stay the object's own; only a bare object gets the tap.
    if (trigger->triggers.empty()) {
        trigger->EntryFor(engine::EventTriggerType::PointerClick).AddListener([this](const engine::PointerEventData&) {
            Tap();
        });
    }
}

void SelectObject::Tap() {
    if (!PicksOpen() || selected || nth != -1) return;
    TakePick(index);
    selected = true;
    EventBag::Invoke(EnumEvent::EvUI_ObjectSelect);
}

void SelectObject::PlayStart() {
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    Trigger(a, kStart);
}

void SelectObject::SelectStopActionNormal() {
    engine::Animator* a = actionImage.get();
    if (!HasParam(a, kNext)) return;
    ClearTrigger(a, kReset);
    if (IsTrigger(a, kNext)) a->Play(kPicked, 0);
}

void SelectObject::SelectStopActionGrade() {
    engine::Animator* a = actionImage.get();
    if (!HasParam(a, kNext)) return;
    ClearTrigger(a, kReset);
    if (IsTrigger(a, kNext)) Trigger(a, kSuccess);
}

void SelectObject::PlayActionNormal(int n) {
    if (!isImporting) PlayBonusClip(wavSuccessId);
    nth = n + 1;
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    if (!a) {
        isImporting = false;
        return;
    }
    if (!isImporting) {
        if (IsTrigger(a, kNext)) a->SetTrigger(kNext);
        else PlayState(a, kPicked);
    } else {
        PlayState(a, HasState(a, kImport) ? kImport : kPicked);
        isImporting = false;
    }
}

void SelectObject::PlayActionGrade(int n) {
    nth = n + 1;
    if (!isImporting) PlayBonusClip(wavSuccessId);
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    SetInt(a, kGrade, grade);
    if (IsTrigger(a, kNext)) a->SetTrigger(kNext);
    else Trigger(a, kSuccess);
}

void SelectObject::PlayFailActionNormal(int n, bool sound) {
    if (sound && !isImporting) PlayBonusClip(wavFailId);
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    nth = n + 1;
    PlayState(a, kMissed);
}

void SelectObject::PlayFailActionGrade(int n, bool sound) {
    if (sound) PlayBonusClip(wavFailId);
    nth = n + 1;
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    SetInt(a, kGrade, grade);
    Trigger(a, kFail);
}

void SelectObject::ShowResult() {
    if (grade >= 0 && (nth == -1 || !selected)) {
        if (PlayFailAction) PlayFailAction(nth, false);
        nth = 255;
        return;
    }
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    if (nth == -1) {
        if (isImporting) {
            PlayState(a, HasState(a, kImport) ? kImportResult : kUnpicked);
            isImporting = false;
        } else {
            PlayState(a, kUnpicked);
        }
    }
    if (nth != -1 && IsInt(a, kNext)) a->SetInteger(kNext, nth);
    nth = 255;
}

void SelectObject::ShowFailResult() {
    if (nth == -1) PlayState(actionImage.get(), kFailUnpicked);
    nth = 255;
}

void SelectObject::ResetObject() {
    selected = false;
    nth = -1;
    engine::Animator* a = actionImage.get();
    if (!a || !a->gameObject() || !a->gameObject()->activeInHierarchy()) return;
    SetInt(a, kGrade, -1);
    if (IsInt(a, kNext)) a->SetInteger(kNext, 0);
    Trigger(a, kReset);
}

void SelectObject::PlaySuccessSound() {
    if (!isImporting) PlayBonusClip(wavSuccessId);
}

void SelectObject::PlayFailSound() { PlayBonusClip(wavFailId); }

// ----- ActionObject -----

void ActionObject::Awake() {
    anim = GetComponent<engine::Animator>();
    if (lastAction) Action = [this] { PlayLastAction(); };
    else Action = [this] { PlayAction(); };
}

void ActionObject::OnEnable() {
    ResetObject();
    currentActionLevel = 0;
    grade = -1;
}

void ActionObject::ResetObject() { Trigger(anim.get(), kReset); }

float ActionObject::WaitTime() const {
    const engine::Animator* a = anim.get();
    if (!a) return 0;
    return a->IsInTransition(0) ? a->GetNextAnimatorStateInfo(0).length : a->GetCurrentAnimatorStateInfo(0).length;
}

void ActionObject::PlayAction() {
    engine::Animator* a = anim.get();
    if (!a) return;
    ++currentActionLevel;
    if (grade < 0) {
        PlayState(a, Hash(std::to_string(currentActionLevel)));
        SetInt(a, kState, currentActionLevel);
    } else {
        SetInt(a, kGrade, grade);
        SetInt(a, kState, currentActionLevel);
        if (isImporting && HasParam(a, kImport)) a->SetTrigger(kImport);
        else Trigger(a, kNext);
    }
    if (currentActionLevel >= actionLevel) currentActionLevel = 0;
}

void ActionObject::PlayLastAction() { Trigger(anim.get(), kNext); }

void ActionObject::PlaySound() { PlayBonusClip(bonusWavId); }

void ActionObject::OnActionEnd() { SetInt(anim.get(), kState, currentActionLevel); }

} // namespace Tarvo::StageKernel::PickBonus
