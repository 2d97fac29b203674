#include <gtest/gtest.h>

#include "app/RunLog.h"
#include "engine/base/Log.h"

namespace Tarvo::App {
namespace {

// While a run's log takes the lines, nothing else echoes them; afterwards echo is as it was, on or off.
TEST(RunLog, EchoIsOffWhileItRunsAndAsItWasAfter) {
    for (const bool before : {true, false}) {
        engine::Log::SetEcho(before);
        {
            const RunLog log(false);
            EXPECT_FALSE(engine::Log::Echo()) << "echo was " << before;
        }
        EXPECT_EQ(engine::Log::Echo(), before);
    }
}

} // namespace
} // namespace Tarvo::App
