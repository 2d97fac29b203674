#include "title_lobby/daily/DailyComponents.h"

#include "title_lobby/daily/Attend.h"

namespace Tarvo::LobbyScene {

void RegisterDailyComponents(engine::ComponentRegistry& registry) { RegisterAttend(registry); }

} // namespace Tarvo::LobbyScene
