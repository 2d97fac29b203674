#include "platform/net/HttpClient.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "support/GameWebServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

struct Fetcher : engine::Component {
    HttpRequestPtr got;
    bool finished = false;
    engine::Routine Fetch(HttpRequestPtr request) {
        got = co_await request;
        finished = true;
    }
};

// Frames run as the game's do: a step, then a little wall time for the worker thread.
bool StepUntil(engine::Engine& e, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        e.Step();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(HttpAwait, ARoutineWaitsForTheReplyAndGetsTheRequest) {
    testsupport::GameWebServer server;
    server.Handle("/hello", [](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.body = "hi";
        return r;
    });
    engine::Engine e;
    HttpClient client;
    auto* f = engine::GameObject::Create("net")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Fetch(client.Get(server.Url("/hello"))));
    ASSERT_TRUE(StepUntil(e, [&] { return f->finished; }));
    ASSERT_NE(f->got, nullptr);
    EXPECT_TRUE(f->got->isDone());
    EXPECT_EQ(f->got->text(), "hi");
}

TEST(HttpAwait, AFailedOrNullRequestEndsTheWaitToo) {
    engine::Engine e;
    HttpClient client;
    client.Shutdown(); // every request fails at once
    auto* f = engine::GameObject::Create("net")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Fetch(client.Get("http://127.0.0.1:1/none")));
    ASSERT_TRUE(StepUntil(e, [&] { return f->finished; }));
    EXPECT_FALSE(f->got->error().empty());
    auto* g = engine::GameObject::Create("net2")->AddComponent<Fetcher>();
    g->StartCoroutine(g->Fetch(nullptr));
    EXPECT_TRUE(g->finished);
    EXPECT_EQ(g->got, nullptr);
}

} // namespace
} // namespace platform
