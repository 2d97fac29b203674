#pragma once
// The title scene's components, registered by the floor's RegisterTitleLobbyComponents.

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::LoadScene::StageLoad {

void RegisterTitleComponents(engine::ComponentRegistry& registry);

} // namespace Tarvo::LoadScene::StageLoad
