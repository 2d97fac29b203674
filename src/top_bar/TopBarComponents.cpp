#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/missions/MissionComponents.h"
#include "top_bar/notices/NoticeComponents.h"

namespace Tarvo::Top {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterMissionComponents(r);
    RegisterNoticeComponents(r);
}

} // namespace Tarvo::Top
