#include "title_lobby/lotto/LottoComponents.h"

#include "title_lobby/lotto/LottoGame.h"

namespace Tarvo::LobbyScene {

void RegisterLottoComponents(engine::ComponentRegistry& registry) { RegisterLottoGame(registry); }

} // namespace Tarvo::LobbyScene
