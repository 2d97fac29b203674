#include "title_lobby/TitleLobbyComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/advert/AdvertComponents.h"
#include "title_lobby/bottombar/BottomComponents.h"
#include "title_lobby/daily/DailyComponents.h"
#include "title_lobby/friends/FriendComponents.h"
#include "title_lobby/giftbox/GiftComponents.h"
#include "title_lobby/lobbywheel/LobbyWheelComponents.h"
#include "title_lobby/lotto/LottoComponents.h"
#include "title_lobby/unlock/UnlockComponents.h"

namespace Tarvo::LobbyScene {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterDailyComponents(r);
    RegisterLobbyWheelComponents(r);
    RegisterLottoComponents(r);
    RegisterGiftComponents(r);
    RegisterBottomComponents(r);
    RegisterUnlockComponents(r);
    RegisterFriendComponents(r);
    RegisterAdvertComponents(r);
}

} // namespace Tarvo::LobbyScene
