/*
 * Checks where ReportError and WriteRing deliver their text: the engine log when no channel is
 * installed, the installed channel otherwise, and a thread's own channel ahead of both. Captures
 * and scopes install on construction and remove on destruction, so the lifetimes of the locals
 * decide which channel is current at each call.
 */
#include "core/errors/ErrorReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/errors/ErrorCapture.h"
#include "core/errors/ThreadErrorChannel.h"
#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using Tarvo::Lib::testing::ErrorCapture;

TEST(ErrorReport, WithoutChannelGoesToEngineLogAsError) {
    engine::LogCapture capture;
    ReportError("stage record lost");
    WriteRing("event call Ev_Spin"); // dropped
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "stage record lost"));
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);
}

TEST(ErrorReport, InstalledChannelReceivesTextAndRemovingItRestoresLog) {
    // Declared outside the block because the channel's callback holds it by reference and it is
    // checked after the channel is gone.
    std::vector<std::string> sent;
    {
        ErrorCapture channel([&](const std::string& text) { sent.push_back(text); });
        engine::LogCapture capture;
        ReportError("one");
        WriteRing("event call Ev_Spin");
        // A count of zero shows that the channel takes the place of the log instead of adding to
        // it.
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
        EXPECT_EQ(channel.ring(), std::vector<std::string>{"event call Ev_Spin"});
    }
    engine::LogCapture capture;
    ReportError("two");
    EXPECT_EQ(sent, std::vector<std::string>{"one"});
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "two"));
}

TEST(ErrorReport, ChannelMayReportAgainWithoutDeadlock) {
    int depth = 0;
    ErrorCapture channel([&](const std::string& text) {
        // Only the first call reports again, so the chain is "x", then "x again", and ends at
        // depth 2. ErrorCapture calls back after releasing its mutex; if it still held it, the
        // nested report would lock the same non-recursive mutex twice on one thread.
        if (++depth == 1) ReportError(text + " again");
    });
    ReportError("x");
    EXPECT_EQ(depth, 2);
}

TEST(ErrorReport, AGoingChannelLeavesANewerOneInstalled) {
    // Held by pointer so that it can go before the newer one, against the usual reverse order of
    // locals.
    auto older = std::make_unique<ErrorCapture>();
    ErrorCapture newer;
    older.reset(); // removes only itself
    ReportError("kept");
    EXPECT_EQ(newer.reports(), std::vector<std::string>{"kept"});
}

namespace {
// A channel that keeps what one thread sends it.
struct Kept : IErrorChannel {
    // No lock is needed here: the worker is joined before the main thread reads these.
    std::vector<std::string> reports, ring;
    void WriteMsg(const std::string& msg) override { ring.push_back(msg); }
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { reports.push_back(text); }
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
};
} // namespace

TEST(ErrorReport, AThreadWithAChannelOfItsOwnKeepsItsReportsAndLinesThere) {
    ErrorCapture game;
    auto own = std::make_shared<Kept>();
    auto installed = std::make_shared<Kept>();
    std::thread worker([&] {
        ThreadErrorChannelScope scope(own);
        InstallErrorChannel(installed); // the thread's own channel stands
        ReportError("worker");
        WriteRing("event call Ev_Spin");
        // Removing the channel by pointer does not end the scope, so the next report is still
        // expected in it.
        RemoveErrorChannel(own.get());
        ReportError("still the worker's");
    });
    worker.join();
    ReportError("main");
    EXPECT_EQ(own->reports, (std::vector<std::string>{"worker", "still the worker's"}));
    EXPECT_EQ(own->ring, std::vector<std::string>{"event call Ev_Spin"});
    EXPECT_TRUE(installed->reports.empty());
    // The worker's install must not displace this capture either: "main" arrives here, not in the
    // other channel.
    EXPECT_EQ(game.reports(), std::vector<std::string>{"main"});
    EXPECT_TRUE(game.ring().empty());
}
