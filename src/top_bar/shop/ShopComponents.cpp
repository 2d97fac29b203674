#include "top_bar/shop/ShopComponents.h"

#include "top_bar/shop/BuyPopup.h"
#include "top_bar/shop/BuyPopup_d.h"
#include "top_bar/shop/BuyPopup_kr.h"

namespace Tarvo::Lib {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    Top::RegisterBuyPopup(registry);
    Top::RegisterBuyPopup_d(registry);
    Top::RegisterBuyPopup_kr(registry);
}

} // namespace Tarvo::Lib
