#include "title_lobby/unlock/UnlockComponents.h"

#include "title_lobby/unlock/DownloadPrompts.h"
#include "title_lobby/unlock/NoChips.h"
#include "title_lobby/unlock/UnLockStage.h"

namespace Tarvo::LobbyScene {

void RegisterUnlockComponents(engine::ComponentRegistry& registry) {
    RegisterUnLockStage(registry);
    Top::RegisterNoChips(registry);
    RegisterDownloadPrompts(registry);
}

} // namespace Tarvo::LobbyScene
