// The process-wide list and the test fixture that puts it back around every test.

#include "engine/ProcessState.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/render/SortingLayer.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::ProcessState;

// Runs `change` between the test fixture's save and its putting back, as a test body would.
void InsideTheFixture(const std::function<void()>& change) {
    testsupport::ProcessStateListener fixture;
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    fixture.OnTestStart(info);
    change();
    fixture.OnTestEnd(info);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string("=") + v : std::string("unset");
}

TEST(ProcessState, EngineItemsComeFirstThenThePlatformsAddedByTheTestMain) {
    EXPECT_EQ(ProcessState::Names(),
              (std::vector<std::string>{"settings overrides", "log hooks", "current engine", "clock overrides",
                                        "persistent folder", "sorting layers", "environment", "preference store",
                                        "service doubles", "network reachability", "main-thread queue"}));
}

TEST(ProcessStateItems, SettingsOverrides) {
    engine::Settings::Set("probe_kept", "before");
    const auto before = engine::Settings::GetOverrides();
    InsideTheFixture([] {
        engine::Settings::Set("probe_new", "x");
        engine::Settings::Set("probe_kept", "changed");
    });
    EXPECT_EQ(engine::Settings::GetOverrides(), before);
    EXPECT_FALSE(engine::Settings::Get("probe_new"));
    EXPECT_EQ(engine::Settings::Get("probe_kept", ""), "before");
}

TEST(ProcessStateItems, LogHooksAndEcho) {
    const bool echo = engine::Log::Echo();
    auto heard = std::make_shared<int>(0);
    InsideTheFixture([&] {
        (void)engine::Log::AddHook([heard](const std::string&, const std::string&, engine::LogType) { ++*heard; });
        engine::Log::SetEcho(!echo);
    });
    EXPECT_EQ(engine::Log::Echo(), echo);
    engine::LogCapture quiet;
    engine::Log::Info("after the test");
    EXPECT_EQ(*heard, 0);
}

TEST(ProcessStateItems, CurrentEngine) {
    engine::Engine outer;
    std::unique_ptr<engine::Engine> leaked;
    InsideTheFixture([&] { leaked = std::make_unique<engine::Engine>(); });
    EXPECT_EQ(engine::Engine::Current(), &outer);
}

TEST(ProcessStateItems, ClockOverrides) {
    const auto before = engine::Clock::GetOverrides();
    InsideTheFixture([] {
        engine::Clock::SetUtc(2026, 12, 27);
        engine::Clock::SetLocalOffsetMinutes(540);
    });
    EXPECT_EQ(engine::Clock::GetOverrides(), before);
}

TEST(ProcessStateItems, PersistentFolder) {
    const std::string before = engine::Application::PersistentDataPathAsSet();
    InsideTheFixture([] { engine::Application::SetPersistentDataPath("/tmp/tarvo-probe-folder"); });
    EXPECT_EQ(engine::Application::PersistentDataPathAsSet(), before);
}

TEST(ProcessStateItems, SortingLayers) {
    const auto before = engine::SortingLayer::layers();
    InsideTheFixture([] { engine::SortingLayer::SetLayers({"Back", "Front"}); });
    EXPECT_EQ(engine::SortingLayer::layers(), before);
}

TEST(ProcessStateItems, Environment) {
    ::setenv("TARVO_PROBE_KEPT", "before", 1);
    const std::string tz = Env("TZ");
    InsideTheFixture([] {
        ::setenv("TARVO_PROBE_NEW", "1", 1);
        ::setenv("TARVO_PROBE_KEPT", "changed", 1);
        ::setenv("TZ", "Asia/Seoul", 1);
    });
    EXPECT_EQ(Env("TARVO_PROBE_NEW"), "unset");
    EXPECT_EQ(Env("TARVO_PROBE_KEPT"), "=before");
    EXPECT_EQ(Env("TZ"), tz);
    ::unsetenv("TARVO_PROBE_KEPT");
}

TEST(ProcessState, ItemsAreSavedAndPutBackInListOrderAndReplacedInPlace) {
    std::vector<std::string> journal;
    const auto names = ProcessState::Names();
    auto probe = [&journal](std::string tag) {
        return [&journal, tag] {
            journal.push_back("save " + tag);
            return ProcessState::Restore([&journal, tag] { journal.push_back("put back " + tag); });
        };
    };
    ProcessState::Add("probe b", probe("b"));
    ProcessState::Add("probe a", probe("a"));
    ProcessState::Add("probe b", probe("b2")); // replaces b in its place
    {
        testsupport::ProcessStateGuard guard;
        EXPECT_EQ(journal, (std::vector<std::string>{"save b2", "save a"}));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"save b2", "save a", "put back b2", "put back a"}));
    auto after = ProcessState::Names();
    ASSERT_EQ(after.size(), names.size() + 2);
    EXPECT_EQ(after[names.size()], "probe b");
    EXPECT_EQ(after[names.size() + 1], "probe a");
    ProcessState::Remove("probe a");
    ProcessState::Remove("probe b");
    EXPECT_EQ(ProcessState::Names(), names);
}

} // namespace
} // namespace enginetest
