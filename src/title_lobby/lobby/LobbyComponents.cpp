#include "title_lobby/lobby/LobbyComponents.h"

#include "title_lobby/lobby/LobbyManager.h"
#include "title_lobby/lobby/LobbyPage.h"

namespace Tarvo::LobbyScene {

void RegisterLobbyComponents(engine::ComponentRegistry& registry) {
    RegisterLobbyManager(registry);
    RegisterLobbyPage(registry);
}

} // namespace Tarvo::LobbyScene
