#include "top_bar/TopBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "top_bar/profile/ProfileComponents.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/shop/ShopComponents.h"
#include "top_bar/top/TopComponents.h"

namespace Tarvo::Lib {

void RegisterTopBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterTopComponents(r);
    RegisterShopComponents(r);
    RegisterPurchaseComponents(r);
    RegisterProfileComponents(r);
}

} // namespace Tarvo::Lib
