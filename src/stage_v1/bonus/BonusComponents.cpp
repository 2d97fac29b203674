#include "stage_v1/bonus/BonusComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/bonus/SelectObject.h"

namespace Tarvo::StageScene::Bonus {

void RegisterBonusComponents() { RegisterBonusComponents(engine::ComponentRegistry::Global()); }

void RegisterBonusComponents(engine::ComponentRegistry& registry) {
    RegisterSelectObject(registry);
    RegisterGameLevel(registry);
    RegisterMiniJackpotLevel(registry); // after GameLevel
    RegisterBonusGame(registry);
}

} // namespace Tarvo::StageScene::Bonus
