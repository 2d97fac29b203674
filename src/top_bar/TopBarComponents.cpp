#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/account/AccountComponents.h"
#include "top_bar/missions/MissionComponents.h"
#include "top_bar/notices/NoticeComponents.h"
#include "top_bar/offers/OfferComponents.h"
#include "top_bar/prototype/PrototypeComponents.h"
#include "top_bar/rateus/RateUsComponents.h"
#include "top_bar/settings/SettingsComponents.h"

namespace Tarvo::Lib {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    Top::RegisterMissionComponents(r);
    Top::RegisterNoticeComponents(r);
    Top::RegisterOfferComponents(r);
    Top::RegisterRateUsComponents(r);
    Top::RegisterAccountComponents(r);
    Top::RegisterSettingsComponents(r);
    Top::RegisterPrototypeComponents(r);
}

} // namespace Tarvo::Lib
