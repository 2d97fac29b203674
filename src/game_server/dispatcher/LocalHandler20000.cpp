#include "game_server/dispatcher/LocalHandler20000.h"

#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib {

void LocalHandler20000::Init(LocalHandler& handler) { mainhandler = &handler; }

} // namespace Tarvo::Lib
