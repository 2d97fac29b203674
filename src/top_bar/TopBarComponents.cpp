#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/account/AccountComponents.h"
#include "top_bar/missions/MissionComponents.h"
#include "top_bar/notices/NoticeComponents.h"
#include "top_bar/offers/OfferComponents.h"
#include "top_bar/profile/ProfileComponents.h"
#include "top_bar/prototype/PrototypeComponents.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/rateus/RateUsComponents.h"
#include "top_bar/settings/SettingsComponents.h"
#include "top_bar/shop/ShopComponents.h"
#include "top_bar/top/TopComponents.h"

namespace Tarvo::Lib {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterTopComponents(r);
    RegisterShopComponents(r);
    RegisterPurchaseComponents(r);
    RegisterProfileComponents(r);
    Top::RegisterMissionComponents(r);
    Top::RegisterNoticeComponents(r);
    Top::RegisterOfferComponents(r);
    Top::RegisterRateUsComponents(r);
    Top::RegisterAccountComponents(r);
    Top::RegisterSettingsComponents(r);
    Top::RegisterPrototypeComponents(r);
}

} // namespace Tarvo::Lib
