#include "top_bar/profile/ProfileComponents.h"

#include "top_bar/profile/Profile.h"

namespace Tarvo::Lib {

void RegisterProfileComponents(engine::ComponentRegistry& registry) { Top::RegisterProfile(registry); }

} // namespace Tarvo::Lib
