#include "title_lobby/TitleLobbyComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/loading/LoadingComponents.h"
#include "title_lobby/lobby/LobbyComponents.h"
#include "title_lobby/room/RoomComponents.h"

namespace Tarvo::LobbyScene {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterLoadingComponents(r);
    RegisterLobbyComponents(r);
    RegisterRoomComponents(r);
}

} // namespace Tarvo::LobbyScene
