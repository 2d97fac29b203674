#include "server_link/web/NetSync.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/GameWebServer.h"

namespace Tarvo::Lib {
namespace {

using namespace std::chrono_literals;

TEST(NetSync, ALobbyLoopOutsideTheLobbyEndsWithoutSending) {
    testsupport::GameWebServer server;
    NetSync sync;
    sync.url = server.Url("/sync");
    sync.SetUsrstr("u");
    sync.LobbyProcess();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(NetSync, TheStageLoopPostsAtOnceThenEachPeriodUntilTheLobby) {
    testsupport::GameWebServer server;
    server.Handle("/sync", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    NetSync sync;
    sync.url = server.Url("/sync");
    sync.period = 150ms;
    sync.SetStagestr("sno=100&x=1");
    sync.StageProcess();
    ASSERT_TRUE(server.WaitForRequests(1, 2000ms));
    const auto first = server.Requests()[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.body, "sno=100&x=1");
    EXPECT_EQ(first.Header("content-type").value_or(""), "application/x-www-form-urlencoded");
    ASSERT_TRUE(server.WaitForRequests(2, 2000ms));
    sync.SetIslobby(true); // noticed after the current sleep
    std::this_thread::sleep_for(400ms);
    const size_t n = server.Requests().size();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(server.Requests().size(), n);
}

TEST(NetSync, WithoutAnAddressNothingGoesAndTheThreadEnds) {
    NetSync sync;
    sync.SetIslobby(true);
    sync.SetUsrstr("u");
    sync.LobbyProcess();
    EXPECT_FALSE(NetSync::Send("", "u"));
}

TEST(NetSync, ASenderThatGoesEndsItsSleepingThread) {
    testsupport::GameWebServer server;
    server.Handle("/sync", [](const testsupport::WebRequest&) { return testsupport::WebReply{}; });
    const auto start = std::chrono::steady_clock::now();
    {
        NetSync sync;
        sync.url = server.Url("/sync");
        sync.StageProcess(); // sleeps ten minutes after its first post
        ASSERT_TRUE(server.WaitForRequests(1, 2000ms));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

} // namespace
} // namespace Tarvo::Lib
