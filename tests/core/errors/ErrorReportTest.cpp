#include "core/errors/ErrorReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors/ErrorCapture.h"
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
    std::vector<std::string> sent;
    {
        ErrorCapture channel([&](const std::string& text) { sent.push_back(text); });
        engine::LogCapture capture;
        ReportError("one");
        WriteRing("event call Ev_Spin");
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
        if (++depth == 1) ReportError(text + " again");
    });
    ReportError("x");
    EXPECT_EQ(depth, 2);
}

TEST(ErrorReport, AGoingChannelLeavesANewerOneInstalled) {
    auto older = std::make_unique<ErrorCapture>();
    ErrorCapture newer;
    older.reset(); // removes only itself
    ReportError("kept");
    EXPECT_EQ(newer.reports(), std::vector<std::string>{"kept"});
}
