#pragma once
// The lobby's stage icon components, registered by the floor's RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterIconComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
