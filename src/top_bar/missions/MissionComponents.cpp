#include "top_bar/missions/MissionComponents.h"

#include "top_bar/missions/Mission.h"
#include "top_bar/missions/MissionItems.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::Top {

void RegisterMissionComponents(engine::ComponentRegistry& registry) {
    RegisterMissionItems(registry);
    RegisterMissionNew(registry);
    RegisterOldMission(registry);
}

} // namespace Tarvo::Top
