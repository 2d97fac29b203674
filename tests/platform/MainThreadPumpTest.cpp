#include "platform/MainThreadPump.h"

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
    worker.join();
    EXPECT_TRUE(seen.empty());
    e.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"signed in", "update"}));
}

} // namespace
} // namespace platform
