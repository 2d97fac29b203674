#include "stage_v1/bonus/SelectObject.h"

#include <algorithm>

#include "core/containers/ContainerFields.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

namespace {
const int kReset = Hash("reset");
const int kGrade = Hash("grade");
const int kSuccess = Hash("success");
const int kNext = Hash("next");
const int kUnpicked = Hash("99");
const int kImportResult = Hash("importResult");
} // namespace

void SelectObject::Awake() { sData = StageSceneData::Instance(); }

bool SelectObject::PicksOpen() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->selectEnable;
}

void SelectObject::TakePick(int position) {
    if (StageSceneData* sd = sData.get()) sd->selectedIndex = position;
}

void SelectObject::Init(const std::vector<EnumBonusSelectReward>& rewardType) {
    StageKernel::PickBonus::SelectObject::Init(rewardType);
    const bool graded = std::find(rewardType.begin(), rewardType.end(), EnumBonusSelectReward::Grade) !=
                            rewardType.end() ||
                        std::find(rewardType.begin(), rewardType.end(), EnumBonusSelectReward::Count) !=
                            rewardType.end();
    if (graded) PlayAction = [this](int n) { PlayActionGrade(n); };
    // An accepted pick of either kind jumps to the picked state.
    SelectStopAction = [this] {
        engine::Animator* a = actionImage.get();
        if (IsTrigger(a, kNext)) a->Play(Hash("1"), 0);
    };
}

void SelectObject::PlayActionGrade(int n) {
    nth = n + 1;
    if (!isImporting) PlayBonusClip(wavSuccessId);
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    SetInt(a, kGrade, grade);
    Trigger(a, kSuccess);
}

void SelectObject::ShowResult() {
    if (nth == -1 && grade >= 0) {
        if (PlayFailAction) PlayFailAction(-1, false);
        nth = 255;
        return;
    }
    engine::Animator* a = actionImage.get();
    ClearTrigger(a, kReset);
    if (nth == -1) {
        if (isImporting && HasState(a, kImportResult)) {
            PlayState(a, kImportResult);
            isImporting = false;
        } else {
            PlayState(a, kUnpicked);
        }
    } else if (IsInt(a, kNext)) {
        a->SetInteger(kNext, nth);
    }
    nth = 255;
}

void ActionObject::ResetObject() {
    engine::Log::Warning("reset actionobject");
    StageKernel::PickBonus::ActionObject::ResetObject();
}

float ActionObject::WaitTime() const {
    const engine::Animator* a = anim.get();
    return a ? a->GetCurrentAnimatorStateInfo(0).length : 0;
}

void RegisterSelectObject(engine::ComponentRegistry& registry) {
    registry.Register<ActionObject>("v1:ActionObject", [](engine::ComponentBuilder<ActionObject>& b) {
        StageKernel::PickBonus::ActionObjectFields(b);
    });
    using C = SelectObject;
    registry.Register<C>("v1:SelectObject", [](engine::ComponentBuilder<C>& b) {
        b.Field("rewardText", &C::rewardText)
            .Field("fixedText", &C::fixedText)
            .Field("rewardImage", &C::rewardImage)
            .Field("actionImage", &C::actionImage)
            .Field("wavSuccessId", &C::wavSuccessId)
            .Field("wavFailId", &C::wavFailId)
            .Field("index", &C::index)
            .Field("grade", &C::grade)
            .Method("ResetSelect", &C::ResetSelect)
            .Method("PlaySuccessSound", &C::PlaySuccessSound)
            .Method("PlayFailSound", &C::PlayFailSound);
    });
}

} // namespace Tarvo::StageScene::Bonus
