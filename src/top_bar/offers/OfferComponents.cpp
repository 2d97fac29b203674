#include "top_bar/offers/OfferComponents.h"

#include "top_bar/offers/BoostChance.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"

namespace Tarvo::Top {

void RegisterOfferComponents(engine::ComponentRegistry& registry) {
    LobbyScene::RegisterTimeOffer(registry);
    Lib::RegisterLibTimeOffer(registry);
    RegisterPopup_CoinNow(registry);
    RegisterBoostChance(registry);
    RegisterboostNoti(registry);
}

} // namespace Tarvo::Top
