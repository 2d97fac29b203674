#include "title_lobby/unlock/UnlockComponents.h"

#include "title_lobby/unlock/NoChips.h"
#include "title_lobby/unlock/UnLockStage.h"

namespace Tarvo::LobbyScene {

void RegisterUnlockComponents(engine::ComponentRegistry& registry) {
    RegisterUnLockStage(registry);
    Top::RegisterNoChips(registry);
}

} // namespace Tarvo::LobbyScene
