#include "core/errors/ErrorReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

using namespace Tarvo::Lib;

TEST(ErrorReport, WithoutSinkGoesToEngineLogAsError) {
    engine::LogCapture capture;
    ReportError("stage record lost");
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "stage record lost"));
}

TEST(ErrorReport, InstalledSinkReceivesTextAndEmptySinkRestoresLog) {
    std::vector<std::string> sent;
    SetErrorSink([&](const std::string& text) { sent.push_back(text); });
    {
        engine::LogCapture capture;
        ReportError("one");
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
    }
    SetErrorSink(nullptr);
    engine::LogCapture capture;
    ReportError("two");
    EXPECT_EQ(sent, std::vector<std::string>{"one"});
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "two"));
}

TEST(ErrorReport, SinkMayReportAgainWithoutDeadlock) {
    int depth = 0;
    SetErrorSink([&](const std::string& text) {
        if (++depth == 1) ReportError(text + " again");
    });
    ReportError("x");
    EXPECT_EQ(depth, 2);
}
