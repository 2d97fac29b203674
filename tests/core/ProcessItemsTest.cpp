// The core's process-wide items are put back by the test fixture.

#include "core/ProcessItems.h"

#include "core/errors/ErrorCapture.h"
#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataErrorState.h"
#include "core/text/TextModule.h"
#include "core/tools/IPaylineStage.h"
#include "core/util/Culture.h"
#include "engine/ProcessState.h"
#include "engine/base/Settings.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

void InsideTheFixture(const std::function<void()>& change) {
    testsupport::ProcessStateListener fixture;
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    fixture.OnTestStart(info);
    change();
    fixture.OnTestEnd(info);
}

TEST(CoreProcessItems, FollowTheEngineAndPlatformItems) {
    const std::vector<std::string> names = engine::ProcessState::Names();
    const std::vector<std::string> core = {"culture",        "error channel",  "error state", "error collectors",
                                           "store tunables", "payline finder", "text tables"};
    ASSERT_EQ(names.size(), 11 + core.size());
    EXPECT_EQ(names[0], "settings overrides");
    EXPECT_EQ(names[10], "main-thread queue");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 11, names.end()), core);
    AddProcessItems(); // again: nothing more
    EXPECT_EQ(engine::ProcessState::Names(), names);
}

TEST(CoreProcessItems, Culture) {
    ASSERT_TRUE(Culture::SetCurrent("en-US"));
    InsideTheFixture([] { ASSERT_TRUE(Culture::SetCurrent("ko-KR")); });
    EXPECT_EQ(Culture::Current().name, "en-US");
}

TEST(CoreProcessItems, ErrorChannelAndErrorState) {
    testing::ErrorCapture outer;
    auto state = std::make_shared<GlobalData::ErrorState>();
    GlobalData::ErrorState::SetCurrent(state);
    InsideTheFixture([] {
        InstallErrorChannel(nullptr);
        GlobalData::ErrorState::SetCurrent(std::make_shared<GlobalData::ErrorState>());
    });
    ReportError("a");
    WriteRing("event call Ev_Spin");
    EXPECT_EQ(outer.reports(), std::vector<std::string>{"a"});
    EXPECT_EQ(outer.ring(), std::vector<std::string>{"event call Ev_Spin"});
    EXPECT_EQ(GlobalData::ErrorState::Current(), state);
}

TEST(CoreProcessItems, CollectorsAreReadFromTheSettingsAgain) {
    engine::Settings::Set("error_port", "4100");
    GlobalData::ResetCollectors();
    InsideTheFixture([] {
        engine::Settings::Set("error_port", "4200");
        GlobalData::ResetCollectors();
        GlobalData::SetErrorPort(4300);
    });
    EXPECT_EQ(GlobalData::errorPort(), 4100);
}

TEST(CoreProcessItems, StoreTunables) {
    const int retry = GlobalData::networkRetry, logs = GlobalData::maxLogCount, group = GlobalData::groupHeight;
    const engine::Color dark = GlobalData::darkColor;
    InsideTheFixture([] {
        GlobalData::networkRetry = 9;
        GlobalData::maxLogCount = 99;
        GlobalData::groupHeight = 40;
        GlobalData::darkColor = {1, 0, 0, 1};
        GlobalData::transparentColor = {0, 1, 0, 1};
    });
    EXPECT_EQ(GlobalData::networkRetry, retry);
    EXPECT_EQ(GlobalData::maxLogCount, logs);
    EXPECT_EQ(GlobalData::groupHeight, group);
    EXPECT_EQ(GlobalData::darkColor, dark);
    EXPECT_FLOAT_EQ(GlobalData::transparentColor.a, 0.0f);
}

TEST(CoreProcessItems, PaylineFinder) {
    InsideTheFixture([] { IPaylineStage::SetFinder([]() -> IPaylineStage* { return nullptr; }); });
    EXPECT_FALSE(IPaylineStage::GetFinder());
}

TEST(CoreProcessItems, TextTablesAndLanguageSource) {
    TextModule::Clear();
    InsideTheFixture([] {
        TextModule::SetLanguageSource([] { return std::string("ja"); });
        EXPECT_FALSE(TextModule::String(TextModule::KeyString::timeout).empty()); // parses the shipped tables
    });
    const TextModule::SavedTables after = TextModule::SaveTables();
    EXPECT_TRUE(after.texts.empty());
    EXPECT_FALSE(after.language);
}

} // namespace
} // namespace Tarvo::Lib
