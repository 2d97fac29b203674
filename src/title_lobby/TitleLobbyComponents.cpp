#include "title_lobby/TitleLobbyComponents.h"

#include <optional>

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/advert/AdvertComponents.h"
#include "title_lobby/bottombar/BottomComponents.h"
#include "title_lobby/daily/DailyComponents.h"
#include "title_lobby/friends/FriendComponents.h"
#include "title_lobby/giftbox/GiftComponents.h"
#include "title_lobby/icons/IconComponents.h"
#include "title_lobby/icons/StageIcon.h"
#include "title_lobby/loading/LoadingComponents.h"
#include "title_lobby/loading/StageBundleSeam.h"
#include "title_lobby/lobby/LobbyComponents.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobbywheel/LobbyWheelComponents.h"
#include "title_lobby/lotto/LottoComponents.h"
#include "title_lobby/room/RoomComponents.h"
#include "title_lobby/title/TitleComponents.h"
#include "title_lobby/unlock/UnlockComponents.h"

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterTitleComponents(r);
    LobbyScene::RegisterIconComponents(r);
    LoadScene::StageLoad::RegisterLoadingComponents(r);
    LobbyScene::RegisterLobbyComponents(r);
    LobbyScene::RegisterRoomComponents(r);
    LobbyScene::RegisterDailyComponents(r);
    LobbyScene::RegisterLobbyWheelComponents(r);
    LobbyScene::RegisterLottoComponents(r);
    LobbyScene::RegisterGiftComponents(r);
    LobbyScene::RegisterBottomComponents(r);
    LobbyScene::RegisterUnlockComponents(r);
    LobbyScene::RegisterFriendComponents(r);
    LobbyScene::RegisterAdvertComponents(r);
    WireTitleLobbySeams();
}

void WireTitleLobbySeams() {
    // A bare slot of the lobby's pages gets a stage icon.
    LobbyScene::LobbyIconSeam::Set(
        [](engine::GameObject& slot) -> LobbyScene::ILobbyIcon* { return LobbyScene::StageIcon::MakeOn(slot); });
    // The icons wait while the lobby's pages move under a swipe.
    LobbyScene::StageIcon::IsPageMoving = [] { return LobbyScene::LobbyManager::IsPageMoving; };
    // The loading scene opens the version of the stage bundle that the icons' download list holds.
    LoadScene::StageLoad::StageBundleSeam::Set([](int sno) -> std::optional<int> {
        const auto& held = LobbyScene::StageIcon::downloaded;
        const auto found = held.find(sno);
        if (found == held.end()) return std::nullopt;
        return found->second;
    });
}

} // namespace Tarvo::Lib
