#include "server_link/ServerLinkComponents.h"

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "server_link/ErrorHandlerCor.h"

namespace Tarvo::Lib {

void RegisterServerLinkComponents() {
    engine::ComponentRegistry::Global().Register<ErrorHandlerCor>(GlobalData::kErrorHandlerType);
}

} // namespace Tarvo::Lib
