#include "title_lobby/bottombar/BottomComponents.h"

#include "title_lobby/bottombar/Bottom.h"
#include "title_lobby/bottombar/BottomButton.h"

namespace Tarvo::LobbyScene {

void RegisterBottomComponents(engine::ComponentRegistry& registry) {
    RegisterBottom(registry);
    RegisterBottomButton(registry);
}

} // namespace Tarvo::LobbyScene
