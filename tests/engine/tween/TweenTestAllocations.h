#pragma once
// The heap allocation counter that TweenTest.cpp installs for the whole engine test binary (it
// replaces the global operator new): tests that promise "nothing allocated per frame" count with it.

namespace engine::test {

void StartCountingAllocations();
// Allocations since the start call.
long StopCountingAllocations();

} // namespace engine::test
