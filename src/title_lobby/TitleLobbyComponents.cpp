#include "title_lobby/TitleLobbyComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/icons/IconComponents.h"
#include "title_lobby/loading/LoadingComponents.h"
#include "title_lobby/lobby/LobbyComponents.h"
#include "title_lobby/room/RoomComponents.h"
#include "title_lobby/title/TitleComponents.h"

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterTitleComponents(r);
    LobbyScene::RegisterIconComponents(r);
    LoadScene::StageLoad::RegisterLoadingComponents(r);
    LobbyScene::RegisterLobbyComponents(r);
    LobbyScene::RegisterRoomComponents(r);
}

} // namespace Tarvo::Lib
