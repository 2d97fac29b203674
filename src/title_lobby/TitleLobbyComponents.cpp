#include "title_lobby/TitleLobbyComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "title_lobby/icons/IconComponents.h"
#include "title_lobby/title/TitleComponents.h"

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents() {
    auto& r = engine::ComponentRegistry::Global();
    LoadScene::StageLoad::RegisterTitleComponents(r);
    LobbyScene::RegisterIconComponents(r);
}

} // namespace Tarvo::Lib
