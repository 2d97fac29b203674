#pragma once
// Every test starts from the process-wide state its binary started with, and leaves it so: the test
// main saves every item listed in engine/ProcessState.h before each test and puts it back after
// the test's fixture is gone. Tests set what they need and reset nothing by hand. A guard does the same
// for a scope inside a test.

#include "engine/ProcessState.h"

#include <gtest/gtest.h>

namespace testsupport {

class ProcessStateGuard {
public:
    ProcessStateGuard() : saved_(engine::ProcessState::SaveAll()) {}
    ~ProcessStateGuard() { saved_.Restore(); }
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
    engine::ProcessState::Saved saved_;
};

// Saves at each test's start and puts back at its end (after TearDown and the fixture's destructor).
class ProcessStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { saved_ = engine::ProcessState::SaveAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { saved_.Restore(); }

private:
    engine::ProcessState::Saved saved_;
};

} // namespace testsupport
