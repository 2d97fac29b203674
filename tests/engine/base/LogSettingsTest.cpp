/*
 * Checks the log's hooks, the order in which settings are looked up, and two values that
 * Application provides. The hook tests add a hook, log from one or more threads and count the
 * calls that arrive. The settings test puts a value for the same key in the file, then the
 * environment, then an override, and reads it after each step. The folders used are made under the
 * temp directory with the process id in their names and removed at the end.
 */
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

TEST(LogHooks, EveryThreadsLinesReachTheHookWithTheirType) {
    // Atomic because the lines come from four threads at once.
    std::atomic<int> errors{0}, warnings{0};
    LogCapture quiet;
    const auto id = Log::AddHook([&](const std::string&, const std::string& stack, LogType t) {
        if (t == LogType::Error) {
            EXPECT_FALSE(stack.empty());
            ++errors;
        }
        if (t == LogType::Warning) ++warnings;
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int k = 0; k < 50; ++k) {
                Log::Error("udp send failed");
                Log::Warning("slow frame");
            }
        });
    for (auto& t : threads) t.join();
    Log::RemoveHook(id);
    Log::Error("after removal");
    // 4 threads with 50 rounds each. The error logged after removal is missing here but makes 201
    // in the capture.
    EXPECT_EQ(errors.load(), 200);
    EXPECT_EQ(warnings.load(), 200);
    EXPECT_EQ(quiet.Count(LogType::Error), 201);
}

TEST(LogHooks, AHookMayRemoveItselfWhileCalled) {
    LogCapture quiet;
    int calls = 0;
    // Declared ahead of AddHook because the hook captures it by reference and reads it only when
    // called, after the assignment.
    Log::HookId id = 0;
    id = Log::AddHook([&](const std::string&, const std::string&, LogType) {
        ++calls;
        Log::RemoveHook(id);
    });
    Log::Info("one");
    Log::Info("two");
    EXPECT_EQ(calls, 1);
}

TEST(LogHooks, AThreadThatLoggedBeforeSeesHooksAddedAndRemovedSinceByAnother) {
    LogCapture quiet;
    // stage fixes the order between the two threads: 1 the logger has logged once, 2 the hook is
    // added, 3 the second line is out, 4 the hook is removed. Only "added" falls while the hook is
    // in place, hence one call.
    std::atomic<int> stage{0}, reached{0};
    std::thread logger([&] {
        Log::Info("before"); // this thread has seen the hook list as it stood
        stage = 1;
        while (stage != 2) std::this_thread::yield();
        Log::Info("added");
        stage = 3;
        while (stage != 4) std::this_thread::yield();
        Log::Info("removed");
    });
    while (stage != 1) std::this_thread::yield();
    const auto id = Log::AddHook([&](const std::string& text, const std::string&, LogType) {
        if (text != "before") ++reached;
    });
    stage = 2;
    while (stage != 3) std::this_thread::yield();
    Log::RemoveHook(id);
    stage = 4;
    logger.join();
    EXPECT_EQ(reached.load(), 1);
}

TEST(SettingsTest, OverridesThenEnvironmentThenFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvo-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "settings.json");
        out << R"({"udp_port": "41234", "stage_host": "file-host", "flag": true})";
    }
    // Points the lookup at the folder holding settings.json, so it has to come before the first
    // Get.
    Settings::Set("data_dir", dir.string());
    EXPECT_EQ(Settings::Get("stage_host", "x"), "file-host");
    EXPECT_EQ(Settings::GetInt("udp_port", 0), 41234);
    EXPECT_TRUE(Settings::GetBool("flag", false));
    ::setenv("TARVO_STAGE_HOST", "env-host", 1);
    // The variable is the key in capitals behind TARVO_, and it wins over the file.
    EXPECT_EQ(Settings::Get("stage_host", "x"), "env-host");
    Settings::Set("stage_host", "override");
    EXPECT_EQ(Settings::Get("stage_host", "x"), "override");
    {
        LogCapture log;
        Settings::Set("udp_port", "12a");
        // The whole text must be a number: "12a" gives the fallback 7, not 12, and not the 41234
        // from the file either.
        EXPECT_EQ(Settings::GetInt("udp_port", 7), 7);
        EXPECT_TRUE(log.Contains(LogType::Warning, "udp_port is not a number"));
    }
    EXPECT_FALSE(Settings::Get("missing").has_value());
    std::filesystem::remove_all(dir);
}

TEST(ApplicationTest, PersistentFolderIsASettingAndIsCreated) {
    // Two levels that do not exist yet, so the parent has to be created as well.
    const auto dir = std::filesystem::temp_directory_path() / ("tarvo-persist-" + std::to_string(::getpid())) / "deep";
    Application::SetPersistentDataPath(dir.string());
    EXPECT_EQ(Application::PersistentDataPath(), dir.string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    const std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id); // kept across calls
    std::filesystem::remove_all(dir.parent_path());
}

} // namespace
} // namespace engine
