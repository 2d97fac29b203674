#include "title_lobby/friends/FriendComponents.h"

#include "title_lobby/friends/FriendItem.h"
#include "title_lobby/friends/FriendPopup.h"

namespace Tarvo::LobbyScene {

void RegisterFriendComponents(engine::ComponentRegistry& registry) {
    RegisterFriendItem(registry);
    RegisterFriendPopup(registry);
}

} // namespace Tarvo::LobbyScene
