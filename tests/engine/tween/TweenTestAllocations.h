#pragma once
// The heap allocation counter that TweenTest.cpp installs for the whole engine test binary (it
// replaces the global operator new): tests that promise "nothing allocated per frame" count with it,
// and tests that bound what one call holds track its peak.

namespace engine::test {

void StartCountingAllocations();
// Allocations since the start call.
long StopCountingAllocations();

// The most heap bytes held at once above what was held at the start call, for tests that promise a
// bound on what a call holds.
void StartTrackingHeapPeak();
long long StopTrackingHeapPeak();

} // namespace engine::test
