#include "engine/object/RoutineFrames.h"

#include "engine/object/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

struct Host : Component {};

struct RoutineFrames : ::testing::Test {
    void SetUp() override { routine_frames::Trim(); }
    void TearDown() override { routine_frames::Trim(); }
};

Routine WaitFrames(int frames, int& ended) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    ++ended;
}

// Holds `token` in its frame until it is destroyed.
Routine Hold(std::shared_ptr<int> token) {
    (void)token;
    for (;;) co_await NextFrame{};
}

// Keeps N bytes in its frame across a wait and checks they come back as written.
template <std::size_t N>
Routine Carry(unsigned char seed, int& intact) {
    std::array<unsigned char, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<unsigned char>(seed + i);
    co_await NextFrame{};
    co_await NextFrame{};
    for (std::size_t i = 0; i < N; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i)) co_return;
    ++intact;
}

// Out of line, so the compiler cannot place the frame in the caller's stack instead.
[[gnu::noinline]] Routine::Handle Made(Routine r) { return r.Release(); }

TEST_F(RoutineFrames, AnEndedRoutinesFrameIsTakenByTheNext) {
    int ended = 0;
    Routine::Handle first = Made(WaitFrames(1, ended));
    void* block = first.address();
    first.destroy();
    EXPECT_EQ(routine_frames::Kept(), 1u);
    Routine::Handle second = Made(WaitFrames(1, ended));
    EXPECT_EQ(second.address(), block);
    EXPECT_EQ(routine_frames::Kept(), 0u);
    second.destroy();

    Engine e;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(WaitFrames(2, ended));
    EXPECT_EQ(routine_frames::Kept(), 0u);
    e.RunFrames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(routine_frames::Kept(), 1u);
}

TEST_F(RoutineFrames, ManyRoutinesAtOnceAllRunAndOnlyABoundIsKept) {
    Engine e;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    constexpr int kMany = 1000;
    int ended = 0;
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < kMany; ++i) host->StartCoroutine(WaitFrames(1 + i % 7, ended));
        EXPECT_EQ(e.routines().LiveCount(), static_cast<std::size_t>(kMany));
        e.RunFrames(7);
        EXPECT_EQ(ended, round * kMany);
        EXPECT_EQ(e.routines().LiveCount(), 0u);
        EXPECT_EQ(routine_frames::Kept(), routine_frames::kKeptPerClass);
    }
}

TEST_F(RoutineFrames, FramesOfDifferentSizesKeepTheirLocals) {
    Engine e;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int intact = 0;
    // Started again while the others still run, so blocks of every class are taken back mid-way.
    for (int round = 0; round < 3; ++round) {
        const auto seed = static_cast<unsigned char>(round * 31);
        host->StartCoroutine(Carry<8>(seed, intact));
        host->StartCoroutine(Carry<200>(seed, intact));
        host->StartCoroutine(Carry<1000>(seed, intact));
        host->StartCoroutine(Carry<1800>(seed, intact));
        host->StartCoroutine(Carry<6000>(seed, intact)); // larger than any kept block
        e.Step();
    }
    e.RunFrames(2);
    EXPECT_EQ(intact, 15);
    EXPECT_EQ(e.routines().LiveCount(), 0u);
    EXPECT_EQ(routine_frames::Kept(), 8u); // the last two rounds, four classes: the first round's went again
}

TEST_F(RoutineFrames, TrimHandsEveryKeptBlockBack) {
    int ended = 0;
    std::vector<Routine::Handle> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(Made(WaitFrames(1, ended)));
    for (Routine::Handle h : frames) h.destroy();
    EXPECT_EQ(routine_frames::Kept(), 5u);
    routine_frames::Trim();
    EXPECT_EQ(routine_frames::Kept(), 0u);
}

TEST_F(RoutineFrames, EngineTeardownGivesTheFramesOfWaitingRoutinesBack) {
    auto token = std::make_shared<int>(0);
    {
        Engine e;
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        for (int i = 0; i < 3; ++i) host->StartCoroutine(Hold(token));
        e.Step();
        EXPECT_EQ(token.use_count(), 4);
    }
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(routine_frames::Kept(), 3u);
    Engine again;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < 3; ++i) host->StartCoroutine(Hold(token));
    EXPECT_EQ(routine_frames::Kept(), 0u);
}

// A thread's lists are emptied when it ends; a frame that outlives them (here one held by a thread-local
// made before the lists) still unwinds and goes straight back to the heap.
TEST_F(RoutineFrames, FramesFreedAsTheirThreadEndsAreReleased) {
    struct Holder {
        Routine routine;
    };
    auto early = std::make_shared<int>(0);
    auto late = std::make_shared<int>(0);
    std::size_t keptInThread = 0;
    std::thread([&] {
        thread_local Holder holder;
        Holder& h = holder;
        Made(Hold(late)).destroy();
        keptInThread = routine_frames::Kept();
        h.routine = Hold(early);
    }).join();
    EXPECT_EQ(keptInThread, 1u);
    EXPECT_EQ(early.use_count(), 1);
    EXPECT_EQ(late.use_count(), 1);
    EXPECT_EQ(routine_frames::Kept(), 0u); // this thread's lists are its own
}

} // namespace
} // namespace enginetest
