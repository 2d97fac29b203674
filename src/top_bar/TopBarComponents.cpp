#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/account/LoginPopup.h"
#include "top_bar/account/LoginSelect.h"
#include "top_bar/missions/Mission.h"
#include "top_bar/missions/MissionItems.h"
#include "top_bar/missions/MissionNew.h"
#include "top_bar/notices/TopBarNotices.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"
#include "top_bar/profile/Profile.h"
#include "top_bar/prototype/LogicTop.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/rateus/RateUs.h"
#include "top_bar/settings/Settings.h"
#include "top_bar/shop/BuyPopup.h"
#include "top_bar/shop/BuyPopup_d.h"
#include "top_bar/shop/BuyPopup_kr.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Lib {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    Top::RegisterUITop(r);
    Top::RegisterBuyPopup(r);
    Top::RegisterBuyPopup_d(r);
    Top::RegisterBuyPopup_kr(r);
    RegisterPurchaseComponents(r);
    Top::RegisterProfile(r);
    Top::RegisterMissionItems(r);
    Top::RegisterMissionNew(r);
    Top::RegisterOldMission(r);
    Top::RegisterTopBarNotices(r);
    LobbyScene::RegisterTimeOffer(r);
    RegisterLibTimeOffer(r);
    Top::RegisterPopup_CoinNow(r);
    Top::RegisterBoostChance(r);
    Top::RegisterboostNoti(r);
    Top::RegisterRateUs(r);
    Top::RegisterLoginPopup(r);
    RegisterLoginSelect(r);
    Top::RegisterSettings(r);
    Top::RegisterOptions(r);
    Top::RegisterLogicTop(r);
}

} // namespace Tarvo::Lib
