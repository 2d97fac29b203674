#pragma once
// The lobby wheels' scene component, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterLobbyWheelComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
