#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) { RegisterSpriteButton(registry); }

} // namespace Tarvo::Lib
