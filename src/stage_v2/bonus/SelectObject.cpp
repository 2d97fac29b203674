#include "stage_v2/bonus/SelectObject.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/bonus/BonusComponents.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

void SelectObject::Awake() { sData = StageSceneData::Instance(); }

bool SelectObject::PicksOpen() const {
    const StageSceneData* sd = sData.get();
    return sd && HasFlag(sd->bonusState, EnumBonusState::Es_SelectEnable);
}

void SelectObject::TakePick(int position) {
    StageSceneData* sd = sData.get();
    if (HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate)) sd->bonusAction |= EnumBonusAction::Es_Cheat;
    sd->selectedIndex = position;
}

void RegisterSelectObject(engine::ComponentRegistry& registry) {
    using C = SelectObject;
    registry.Register<C>("SelectObject", [](engine::ComponentBuilder<C>& b) {
        b.Field("rewardText", &C::rewardText)
            .Field("fixedText", &C::fixedText)
            .Field("rewardObj", &C::rewardObj)
            .Field("rewardImage", &C::rewardImage)
            .Field("actionImage", &C::actionImage)
            .Field("wavSuccessId", &C::wavSuccessId)
            .Field("wavFailId", &C::wavFailId)
            .Field("index", &C::index)
            .Field("grade", &C::grade)
            .Method("PlaySuccessSound", &C::PlaySuccessSound)
            .Method("PlayFailSound", &C::PlayFailSound);
    });
}

void RegisterActionObject(engine::ComponentRegistry& registry) {
    using C = ActionObject;
    registry.Register<C>("ActionObject",
                         [](engine::ComponentBuilder<C>& b) { StageKernel::PickBonus::ActionObjectFields(b); });
}

void RegisterRollObject(engine::ComponentRegistry& registry) { registry.Register<RollObject>("RollObject"); }

} // namespace Tarvo::StageScene_v2::Bonus
