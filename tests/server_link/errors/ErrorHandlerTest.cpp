#include "server_link/errors/ErrorHandler.h"

#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "support/UdpCollector.h"

namespace Tarvo::Lib {
namespace {

using namespace std::chrono_literals;

class LegacyErrorHandler : public testing::GlobalDataFixture {
protected:
    LegacyErrorHandler() {
        GlobalData::SetErrorUrl("127.0.0.1");
        GlobalData::SetErrorPort(collector.Port());
        h.Init();
    }
    ~LegacyErrorHandler() override { GlobalData::ResetCollectors(); }
    testsupport::UdpCollector collector;
    ErrorHandler h;
};

TEST_F(LegacyErrorHandler, AStepMarkedTwiceAndFinishedOnceStaysListedOnce) {
    ErrorHandler::ActionStart(EnumActionState::StageLoad);
    ErrorHandler::ActionStart(EnumActionState::StageLoad);
    ErrorHandler::ActionStart(EnumActionState::SpinStop);
    ErrorHandler::ActionFinish(EnumActionState::StageLoad);
    EXPECT_EQ(ErrorHandler::ListedActions(),
              (std::vector<EnumActionState>{EnumActionState::StageLoad, EnumActionState::SpinStop}));
    ErrorHandler::ActionFinish(EnumActionState::Title_init); // not listed: only the counter is cleared
    EXPECT_EQ(ErrorHandler::ListedActions().size(), 2u);
    EXPECT_EQ(ErrorHandler::VoidActionCount(), 0);
    EXPECT_EQ(h.PoolCount(), static_cast<size_t>(ErrorHandler::kPoolSize));
}

TEST_F(LegacyErrorHandler, TheNewestStepIsReportedWithTheRingWhichIsThenEmpty) {
    ErrorHandler::ActionStart(EnumActionState::Title_init);
    ErrorHandler::ActionStart(EnumActionState::SpinStop);
    h.ring().WriteMsg("event call EvNet_Usr");
    h.ring().WriteMsg("button spin");
    h.SendErrorUDP();
    ASSERT_TRUE(collector.WaitFor(1, 3000ms));
    const auto packet = JsonText::Parse(collector.Texts()[0]);
    EXPECT_EQ(packet["actionState"], "SpinStop");
    const std::string log = packet["log"];
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_NE(log.find("button spin"), std::string::npos);
    EXPECT_EQ(log.find("time over"), std::string::npos); // no header line
    EXPECT_EQ(h.ring().Count(), 0u);
    EXPECT_EQ(ErrorHandler::ListedActions().size(), 2u); // the step stays listed
    // An empty ring reports an empty text.
    h.SendErrorUDP();
    ASSERT_TRUE(collector.WaitFor(2, 3000ms));
    EXPECT_EQ(JsonText::Parse(collector.Texts()[1])["log"], "");
}

TEST_F(LegacyErrorHandler, NoListedStepMeansNoReport) {
    h.SendErrorUDP();
    EXPECT_FALSE(collector.WaitFor(1, 200ms));
}

TEST_F(LegacyErrorHandler, ATextReportAlsoGoesToTheDebugLog) {
    h.SendErrorUDP("disk full");
    ASSERT_TRUE(collector.WaitFor(1, 3000ms));
    EXPECT_EQ(JsonText::Parse(collector.Texts()[0])["log"], "disk full");
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "disk full"));
    EXPECT_TRUE(log_.Contains("send udp : "));
}

} // namespace
} // namespace Tarvo::Lib
