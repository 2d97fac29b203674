#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/missions/MissionComponents.h"
#include "top_bar/notices/NoticeComponents.h"
#include "top_bar/offers/OfferComponents.h"
#include "top_bar/rateus/RateUsComponents.h"

namespace Tarvo::Lib {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    Top::RegisterMissionComponents(r);
    Top::RegisterNoticeComponents(r);
    Top::RegisterOfferComponents(r);
    Top::RegisterRateUsComponents(r);
}

} // namespace Tarvo::Lib
