#include "title_lobby/TitleLobbyComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/loading/LoadingComponents.h"

namespace Tarvo::LobbyScene {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterLoadingComponents(r);
}

} // namespace Tarvo::LobbyScene
