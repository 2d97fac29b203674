#include "platform/net/UdpSender.h"

#include "engine/base/Log.h"
#include "support/UdpCollector.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using platform::UdpSender;
using testsupport::UdpCollector;

TEST(UdpSender, DatagramsReachTheCollector) {
    UdpCollector collector;
    UdpSender sender;
    const std::vector<std::string> texts = {"error 1|stack", "game log \xc3\xa9", std::string(1200, 'x')};
    for (const auto& t : texts) sender.SendTo("127.0.0.1", collector.Port(), t);
    sender.SendTo("localhost", collector.Port(), "by name"); // resolved on the datagram's thread
    ASSERT_TRUE(collector.WaitFor(4, 2s));
    auto got = collector.Texts();
    std::sort(got.begin(), got.end());
    auto want = texts;
    want.push_back("by name");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    for (const auto& d : collector.Datagrams()) EXPECT_EQ(d.fromPort, sender.LocalPort());
}

TEST(UdpSender, BoundLocalPortIsTheSourceAndATakenPortFallsBack) {
    UdpCollector collector;
    int port = 0;
    {
        UdpSender probe; // find a free port, then bind it on purpose
        port = probe.LocalPort();
    }
    UdpSender bound(port);
    EXPECT_EQ(bound.LocalPort(), port);
    bound.SendTo("127.0.0.1", collector.Port(), "from the fixed port");
    ASSERT_TRUE(collector.WaitFor(1, 2s));
    EXPECT_EQ(collector.Datagrams()[0].fromPort, port);

    engine::LogCapture capture;
    UdpSender second(port); // taken by `bound`
    EXPECT_TRUE(capture.Contains(engine::LogType::Log, "is not available"));
    EXPECT_NE(second.LocalPort(), port);
    EXPECT_GT(second.LocalPort(), 0);
    second.SendTo("127.0.0.1", collector.Port(), "still sent");
    ASSERT_TRUE(collector.WaitFor(2, 2s));
}

TEST(UdpSender, FailuresAreLoggedNotThrown) {
    engine::LogCapture capture;
    UdpSender sender;
    struct Case {
        std::string host;
        int port;
        const char* logPart;
    };
    const Case cases[] = {
        {"bad..name", 9, "cannot resolve"},
        {"127.0.0.1", 0, "bad port"},
        {"127.0.0.1", 70000, "bad port"},
        {"127.0.0.1", 9, "failed"}, // too long for one datagram
    };
    for (const auto& c : cases) {
        capture.Clear();
        const std::string text = c.logPart == std::string("failed") ? std::string(70000, 'x') : "x";
        EXPECT_NO_THROW(sender.SendTo(c.host, c.port, text));
        ASSERT_TRUE(sender.WaitIdle(2s));
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, c.logPart)) << c.host << ":" << c.port;
    }
    sender.Close();
    EXPECT_FALSE(sender.IsOpen());
    capture.Clear();
    sender.SendTo("127.0.0.1", 9, "after close");
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "closed"));
}

TEST(UdpSender, OneShotSocketSendsWithoutAnOwner) {
    UdpCollector collector;
    UdpSender::SendOnce("127.0.0.1", collector.Port(), "one shot");
    ASSERT_TRUE(collector.WaitFor(1, 2s));
    EXPECT_EQ(collector.Texts()[0], "one shot");
}

} // namespace
