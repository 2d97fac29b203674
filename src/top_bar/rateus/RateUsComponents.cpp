#include "top_bar/rateus/RateUsComponents.h"

#include "top_bar/rateus/RateUs.h"

namespace Tarvo::Top {

void RegisterRateUsComponents(engine::ComponentRegistry& registry) { RegisterRateUs(registry); }

} // namespace Tarvo::Top
