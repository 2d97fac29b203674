/*
 * Checks that work posted from another thread runs on the main thread ahead of component updates,
 * and that a preference a component writes while the engine quits reaches the database file. Both
 * tests install the pump while an engine is alive, then drive that engine by hand with a single
 * Step or Quit.
 */
#include "platform/services/MainThreadPump.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

struct Probe : engine::Component {
    std::vector<std::string>* seen = nullptr;
    void Update() override { seen->push_back("update"); }
};

TEST(MainThreadPumpTest, WorkerCallbacksArriveAtTheNextFramesInputPhase) {
    engine::Engine e;
    MainThreadQueue queue;
    MainThreadPump::Install();
    MainThreadPump::Install(); // once is enough
    e.System<MainThreadPump>().SetQueue(&queue);
    std::vector<std::string> seen;
    engine::GameObject::Create("probe")->AddComponent<Probe>()->seen = &seen;
    const auto mainThread = std::this_thread::get_id();
    std::thread worker([&] {
        queue.Post([&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            seen.push_back("signed in");
        });
    });
    // Joining first guarantees that the post has happened before the step, so an empty list here
    // means the callback is waiting, not that it is late.
    worker.join();
    EXPECT_TRUE(seen.empty());
    e.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"signed in", "update"}));
}

} // namespace
} // namespace platform

#include "platform/storage/Preferences.h"

#include <filesystem>

namespace platform {
namespace {

struct QuitWriter : engine::Component {
    void OnApplicationQuit() override { Preferences::Current().SetInt("quitCount", 1); }
};

TEST(MainThreadPumpTest, PreferencesAreSavedAtQuitAfterTheComponents) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvo-quit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "prefs.db").string();
    Preferences::SetCurrent(std::make_unique<Preferences>(db));
    {
        engine::Engine e;
        MainThreadPump::Install();
        engine::GameObject::Create("store")->AddComponent<QuitWriter>();
        e.Quit();
    }
    Preferences::SetCurrent(nullptr);
    Preferences reopened(db);
    // The default is 0 and the test itself calls no Save, so reading 1 shows that quitting wrote
    // the file after the component had set its value.
    EXPECT_EQ(reopened.GetInt("quitCount", 0), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace platform
