#include "stage_v2/bonus/BonusComponents.h"

#include "engine/object/ComponentRegistry.h"

namespace Tarvo::StageScene_v2::Bonus {

void RegisterBonusComponents() { RegisterBonusComponents(engine::ComponentRegistry::Global()); }

void RegisterBonusComponents(engine::ComponentRegistry& registry) {
    RegisterSelectObject(registry);
    RegisterActionObject(registry);
    RegisterRollObject(registry);
    RegisterGameLevel(registry);
    RegisterBigBonusLevel(registry);
    RegisterBonusGame(registry);
}

} // namespace Tarvo::StageScene_v2::Bonus
