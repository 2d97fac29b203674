#pragma once
// The lobby's components, registered by the floor's RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterLobbyComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
