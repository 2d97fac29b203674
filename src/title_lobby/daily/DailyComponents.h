#pragma once
// The attendance's scene component, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterDailyComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
