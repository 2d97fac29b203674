#pragma once
// An offer that shows prices waits for the app store: asked to come up when it has not, for at most
// `limit` seconds, after which the price texts are refreshed; a store that never comes up is logged and
// the offer goes on without fresh prices.

#include <string>

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

inline constexpr float kStoreWaitLimit = 10.0f;

// The store is held by handle: it may be gone by the time the wait ends.
engine::Routine WaitStorePrices(engine::Ref<Lib::GlobalData> gd, std::string offer, float limit = kStoreWaitLimit);

} // namespace Tarvo::StageKernel
