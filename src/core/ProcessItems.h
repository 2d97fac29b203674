#pragma once
// The core's process-wide items (listed in engine/ProcessState.h), added to that list.

namespace Tarvo::Lib {

// Idempotent; called at start-up by whatever saves and puts back process state (the test main).
void AddProcessItems();

} // namespace Tarvo::Lib
