#include "title_lobby/icons/IconComponents.h"

#include "title_lobby/icons/StageIcon.h"

namespace Tarvo::LobbyScene {

void RegisterIconComponents(engine::ComponentRegistry& registry) { RegisterStageIcon(registry); }

} // namespace Tarvo::LobbyScene
