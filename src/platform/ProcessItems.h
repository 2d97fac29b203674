#pragma once
// The platform's process-wide items (listed in engine/ProcessState.h), added to that list.

namespace platform {

// Idempotent; called at start-up by whatever saves and puts back process state (the test main).
void AddProcessItems();

} // namespace platform
