#include "top_bar/prototype/PrototypeComponents.h"

#include "top_bar/prototype/LogicTop.h"

namespace Tarvo::Top {

void RegisterPrototypeComponents(engine::ComponentRegistry& registry) { RegisterLogicTop(registry); }

} // namespace Tarvo::Top
