#include "top_bar/shop/ShopComponents.h"

namespace Tarvo::Lib {

void RegisterShopComponents(engine::ComponentRegistry&) {}

} // namespace Tarvo::Lib
