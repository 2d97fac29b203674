#pragma once
// The bottom bar's scene components, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterBottomComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
