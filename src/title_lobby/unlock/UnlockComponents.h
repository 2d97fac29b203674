#pragma once
// The unlock and download prompts' scene components, registered by RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LobbyScene {

void RegisterUnlockComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
