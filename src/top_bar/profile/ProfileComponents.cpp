#include "top_bar/profile/ProfileComponents.h"

namespace Tarvo::Lib {

void RegisterProfileComponents(engine::ComponentRegistry&) {}

} // namespace Tarvo::Lib
