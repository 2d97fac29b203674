#include "server_link/socket/SocketComponents.h"

namespace Tarvo::Lib {

void RegisterSocketComponents(engine::ComponentRegistry& registry) { RegisterNetworkHandler(registry); }

} // namespace Tarvo::Lib
