#pragma once
// The lobby advert's scene component, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterAdvertComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
