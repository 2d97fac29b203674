#include "server_link/ServerLinkComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "server_link/errors/ErrorHandlerCor.h"
#include "server_link/signin/LoginManager.h"
#include "server_link/socket/NetworkHandler.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

void RegisterServerLinkComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterErrorHandlerCor(r);
    RegisterLoginManager(r);
    RegisterWWWHandler(r);
    RegisterNetworkHandler(r);
}

} // namespace Tarvo::Lib
