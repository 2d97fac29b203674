#include "title_lobby/lobbywheel/LobbyWheelComponents.h"

#include "title_lobby/lobbywheel/LobbyWheel.h"

namespace Tarvo::LobbyScene {

void RegisterLobbyWheelComponents(engine::ComponentRegistry& registry) { RegisterLobbyWheel(registry); }

} // namespace Tarvo::LobbyScene
