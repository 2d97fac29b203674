#include "top_bar/shop/ShopComponents.h"

#include "top_bar/shop/BuyPopup.h"

namespace Tarvo::Lib {

void RegisterShopComponents(engine::ComponentRegistry& registry) { Top::RegisterBuyPopup(registry); }

} // namespace Tarvo::Lib
