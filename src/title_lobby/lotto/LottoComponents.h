#pragma once
// The lotto board's scene component, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterLottoComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
