#include "server_link/ServerLinkComponents.h"

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "server_link/ErrorHandlerCor.h"
#include "server_link/WWWHandler.h"

namespace Tarvo::Lib {

void RegisterServerLinkComponents() {
    engine::ComponentRegistry::Global().Register<ErrorHandlerCor>(GlobalData::kErrorHandlerType);
    engine::ComponentRegistry::Global().Register<WWWHandler>(WWWHandler::kTypeName);
}

} // namespace Tarvo::Lib
