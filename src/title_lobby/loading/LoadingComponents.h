#pragma once
// The loading scene's components, registered by the floor's RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LoadScene::StageLoad {

void RegisterLoadingComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LoadScene::StageLoad
