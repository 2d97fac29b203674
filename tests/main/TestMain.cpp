// The main of every test binary: the process-wide items of the floors it links are saved before each
// test and put back after it (support/ProcessStateGuard.h). Compiled into each binary, with
// TARVO_TEST_LINKS_CORE where the binary's floor sits on the core.

#include "support/ProcessStateGuard.h"

#include "platform/ProcessItems.h"
#if TARVO_TEST_LINKS_CORE
#include "core/ProcessItems.h"
#endif

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    platform::AddProcessItems();
#if TARVO_TEST_LINKS_CORE
    Tarvo::Lib::AddProcessItems();
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::ProcessStateListener);
    return RUN_ALL_TESTS();
}
