/*
 * Exercises the queue that carries callbacks from any thread to the one that calls Pump. Post only
 * stores the work; Pump runs what was waiting and returns how many callbacks that was. The tests
 * cover order, reposting from inside a callback, exceptions, callbacks whose guard is gone, and
 * the cost of an empty pump.
 */
#include "platform/services/MainThreadQueue.h"

#include "engine/base/Log.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

TARVO_INSTALL_ALLOCATION_COUNTER()

namespace {

using platform::CallbackGuard;
using platform::MainThreadQueue;

TEST(MainThreadQueue, RunsOnThePumpingThreadInOrderAndDefersWhatCallbacksPost) {
    MainThreadQueue queue;
    std::vector<std::string> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&, i] {
                order.push_back("w" + std::to_string(i));
                ranOn = std::this_thread::get_id();
            });
    });
    worker.join();
    queue.Post([&] {
        order.push_back("main");
        queue.Post([&] { order.push_back("next frame"); });
    });
    EXPECT_TRUE(order.empty()); // nothing runs inside Post
    // Three callbacks from the worker plus "main" make 4. The one that "main" posts while the pump
    // is running is left for the following pump, so Pending is 1 afterwards.
    EXPECT_EQ(queue.Pump(), 4u);
    EXPECT_EQ(order, (std::vector<std::string>{"w0", "w1", "w2", "main"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Pump();
    EXPECT_EQ(order.back(), "next frame");
}

TEST(MainThreadQueue, AThrowingCallbackIsLoggedAndTheRestRun) {
    engine::LogCapture capture;
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++ran; });
    queue.Pump();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains(engine::LogType::Exception, "boom"));
}

TEST(MainThreadQueue, CallbacksOfADestroyedServiceAreDropped) {
    MainThreadQueue queue;
    int ran = 0;
    {
        CallbackGuard guard(queue);
        guard.Post([&] { ++ran; });
    }
    CallbackGuard alive(queue);
    // Adding 10 instead of 1 makes the total tell which callbacks ran: 10 is the live guard's
    // alone, 11 would mean the dropped one ran too.
    alive.Post([&] { ran += 10; });
    queue.Pump();
    EXPECT_EQ(ran, 10);
}

// The frame loop pumps every frame, and most frames nothing waits.
TEST(MainThreadQueue, AnEmptyPumpAllocatesNothing) {
    MainThreadQueue queue;
    int ran = 0;
    // One real round before counting keeps first-use allocations out of the measurement.
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Pump(), 1u);
    tarvo::test::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(queue.Pump(), 0u);
    EXPECT_EQ(tarvo::test::StopCountingAllocations(), 0);
    queue.Post([&] { ++ran; });
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_EQ(ran, 2);
}

} // namespace
