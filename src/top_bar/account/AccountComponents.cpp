#include "top_bar/account/AccountComponents.h"

#include "top_bar/account/LoginPopup.h"
#include "top_bar/account/LoginSelect.h"

namespace Tarvo::Top {

void RegisterAccountComponents(engine::ComponentRegistry& registry) {
    RegisterLoginPopup(registry);
    Lib::RegisterLoginSelect(registry);
}

} // namespace Tarvo::Top
