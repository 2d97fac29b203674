#include "title_lobby/giftbox/GiftComponents.h"

#include "title_lobby/giftbox/GiftItem.h"
#include "title_lobby/giftbox/GiftPopup.h"

namespace Tarvo::LobbyScene {

void RegisterGiftComponents(engine::ComponentRegistry& registry) {
    RegisterGiftItem(registry);
    RegisterGiftPopup(registry);
}

} // namespace Tarvo::LobbyScene
