#pragma once
// The gift box's scene components, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterGiftComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
