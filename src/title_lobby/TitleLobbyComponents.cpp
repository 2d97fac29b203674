#include "title_lobby/TitleLobbyComponents.h"

#include <optional>

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/advert/Advert.h"
#include "title_lobby/bottombar/Bottom.h"
#include "title_lobby/bottombar/BottomButton.h"
#include "title_lobby/daily/Attend.h"
#include "title_lobby/friends/FriendItem.h"
#include "title_lobby/friends/FriendPopup.h"
#include "title_lobby/giftbox/GiftItem.h"
#include "title_lobby/giftbox/GiftPopup.h"
#include "title_lobby/icons/StageIcon.h"
#include "title_lobby/loading/StageBundleSeam.h"
#include "title_lobby/loading/StageLoadScene.h"
#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobby/LobbyPage.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"
#include "title_lobby/lotto/LottoGame.h"
#include "title_lobby/room/StageClassSelect.h"
#include "title_lobby/title/Title.h"
#include "title_lobby/unlock/DownloadPrompts.h"
#include "title_lobby/unlock/NoChips.h"
#include "title_lobby/unlock/UnLockStage.h"

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterTitle(r);
    LobbyScene::RegisterStageIcon(r);
    LoadScene::StageLoad::RegisterStageLoadScene(r);
    LobbyScene::RegisterLobbyManager(r);
    LobbyScene::RegisterLobbyPage(r);
    LobbyScene::RegisterStageClassSelect(r);
    LobbyScene::RegisterAttend(r);
    LobbyScene::RegisterLobbyWheel(r);
    LobbyScene::RegisterLottoGame(r);
    LobbyScene::RegisterGiftItem(r);
    LobbyScene::RegisterGiftPopup(r);
    LobbyScene::RegisterBottom(r);
    LobbyScene::RegisterBottomButton(r);
    LobbyScene::RegisterUnLockStage(r);
    Top::RegisterNoChips(r);
    LobbyScene::RegisterDownloadPrompts(r);
    LobbyScene::RegisterFriendItem(r);
    LobbyScene::RegisterFriendPopup(r);
    LobbyScene::RegisterAdvert(r);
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
