#pragma once
// The room class popup's components, registered by the floor's RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterRoomComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
