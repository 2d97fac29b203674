#pragma once
// The friends popup's scene components, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterFriendComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
