#include "title_lobby/room/RoomComponents.h"

#include "title_lobby/room/StageClassSelect.h"

namespace Tarvo::LobbyScene {

void RegisterRoomComponents(engine::ComponentRegistry& registry) { RegisterStageClassSelect(registry); }

} // namespace Tarvo::LobbyScene
