#include "server_link/ServerLinkComponents.h"

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "server_link/errors/ErrorHandlerCor.h"
#include "server_link/socket/SocketComponents.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

void RegisterServerLinkComponents() {
    engine::ComponentRegistry::Global().Register<ErrorHandlerCor>(GlobalData::kErrorHandlerType);
    engine::ComponentRegistry::Global().Register<WWWHandler>(WWWHandler::kTypeName);
    RegisterSocketComponents(engine::ComponentRegistry::Global());
}

} // namespace Tarvo::Lib
