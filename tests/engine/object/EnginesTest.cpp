// Two engines alive at once: each object stays with the engine that made it.

#include "engine/object/Recorder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace enginetest {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::Ref;

TEST(Engines, ObjectsAnswerTheirOwnEngineWhileAnotherIsCurrent) {
    Journal j;
    Engine first;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    Engine second;
    ASSERT_EQ(Engine::Current(), &second);
    EXPECT_EQ(go->engine(), &first);
    EXPECT_EQ(r->engine(), &first);
    EXPECT_EQ(go->transform()->engine(), &first);
    EXPECT_EQ(Ref<Recorder>(r).get(), r); // a handle resolves against its object's engine

    // The object's own engine runs the walk and its callbacks.
    go->SetActive(false);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    go->SetActive(true);
    auto* added = go->AddComponent<Recorder>(&j, "added");
    EXPECT_EQ(added->engine(), &first);
    EXPECT_EQ(j.back(), "added.OnEnable");
    EXPECT_EQ(first.ObjectCount(), 4u);
    EXPECT_EQ(second.ObjectCount(), 0u);

    // Statics reach the current engine; a tree never spans two engines.
    auto* other = GameObject::Create("b");
    EXPECT_EQ(other->engine(), &second);
    engine::LogCapture log;
    other->SetParent(go);
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "of another engine"));
}

TEST(Engines, PresentationPartsServeTheirObjectsEngine) {
    Engine first;
    auto* go = GameObject::Create("speaker");
    (void)engine::Tweens::Move(go->transform(), {1, 0, 0}, 1.0f);
    Engine second;
    auto* source = go->AddComponent<engine::AudioSource>();
    engine::AudioSystem::Of(first).listenerVolume = 0.5f;
    source->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.5f); // the first engine's listener
    EXPECT_TRUE(engine::Tweens::IsTweening(go->transform()));
    EXPECT_EQ(engine::Tweens::Kill(go->transform()), 1);
    EXPECT_FALSE(engine::Tweens::IsTweening(go->transform()));
}

TEST(Engines, CurrentFallsBackToTheLastMadeStillAlive) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    first->MakeCurrent();
    EXPECT_EQ(Engine::Current(), first.get());
    second.reset(); // not the current one: the current stays
    EXPECT_EQ(Engine::Current(), first.get());
    second = std::make_unique<Engine>();
    auto third = std::make_unique<Engine>();
    third.reset(); // the current one goes: the last made still alive takes over
    EXPECT_EQ(Engine::Current(), second.get());
    Engine* gone = second.get();
    second.reset();
    EXPECT_EQ(Engine::Current(), first.get());
    engine::LogCapture log;
    EXPECT_FALSE(Engine::SetCurrent(gone));
    EXPECT_EQ(Engine::Current(), first.get());
    first.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(Engines, RoutineHandlesOfAnotherEngineStopNothing) {
    Engine first;
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    int steps = 0;
    auto forever = [](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    };
    const engine::RoutineHandle mine = r->StartCoroutine(forever(steps));
    Engine second;
    auto* s = GameObject::Create("b")->AddComponent<Recorder>();
    int otherSteps = 0;
    const engine::RoutineHandle theirs = s->StartCoroutine(forever(otherSteps));
    ASSERT_EQ(mine.index, theirs.index); // same slot in each engine's table
    s->StopCoroutine(mine);
    EXPECT_TRUE(first.routines().IsRunning(mine));
    EXPECT_TRUE(second.routines().IsRunning(theirs));
    r->StopCoroutine(mine);
    EXPECT_FALSE(first.routines().IsRunning(mine));
    EXPECT_TRUE(second.routines().IsRunning(theirs));
}

TEST(Engines, EachDrawsFromItsOwnRandomSource) {
    Engine first;
    Engine second;
    // Every engine starts from the same seed, so a run repeats.
    EXPECT_EQ(first.random().GetState(), engine::Random().GetState());
    EXPECT_EQ(second.random().GetState(), engine::Random().GetState());
    first.random().InitState(5);
    second.random().InitState(5);
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(first.random().Range(0, 1 << 30));
    // The first engine's draws leave the second's sequence where it was.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(second.random().Range(0, 1 << 30), drawn[static_cast<std::size_t>(i)]);
    (void)first.random().Range(0, 10);
    EXPECT_NE(first.random().GetState(), second.random().GetState());
}

TEST(Engines, EachMovesItsOwnFixedWallClock) {
    using engine::Clock;
    Clock::SetUtcMs(1'000'000);
    Engine first;
    first.RunFrames(60); // a second of frames
    EXPECT_EQ(Clock::UtcNowMs(), 1'001'000);
    Engine second;
    EXPECT_EQ(Clock::UtcNowMs(), 1'000'000); // the current engine's calendar
    second.RunFrames(30);
    EXPECT_EQ(Clock::UtcNowMs(), 1'000'500);
    first.MakeCurrent();
    EXPECT_EQ(Clock::UtcNowMs(), 1'001'000);
    EXPECT_EQ(first.time().frameCount, 60);
    EXPECT_EQ(second.time().frameCount, 30);
    // Fixing the clock again starts every engine's calendar there.
    Clock::SetUtcMs(5'000'000);
    EXPECT_EQ(Clock::UtcNowMs(), 5'000'000);
    first.RunFrames(6);
    EXPECT_EQ(Clock::UtcNowMs(), 5'000'100);
    second.MakeCurrent();
    EXPECT_EQ(Clock::UtcNowMs(), 5'000'000);
}

TEST(Engines, EachThreadRunsItsOwnCurrentEngineAndCalendar) {
    using engine::Clock;
    Clock::SetUtcMs(1'000'000);
    Engine mine;
    mine.RunFrames(6);
    Engine* seenBefore = &mine;
    Engine* seenMade = nullptr;
    Engine* seenAfter = &mine;
    std::int64_t theirClock = 0, theirClockAfter = 0;
    std::thread worker([&] {
        seenBefore = Engine::Current(); // a thread starts with none, whatever others run
        auto theirs = std::make_unique<Engine>();
        seenMade = Engine::Current() == theirs.get() ? theirs.get() : nullptr;
        theirs->RunFrames(60);
        theirClock = Clock::UtcNowMs();
        theirs.reset();
        seenAfter = Engine::Current(); // another thread's engine never takes over
        theirClockAfter = Clock::UtcNowMs();
    });
    worker.join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_NE(seenMade, nullptr);
    EXPECT_EQ(theirClock, 1'001'000);
    EXPECT_EQ(seenAfter, nullptr);
    EXPECT_EQ(theirClockAfter, 1'000'000);
    EXPECT_EQ(Engine::Current(), &mine);
    EXPECT_EQ(Clock::UtcNowMs(), 1'000'100);
}

} // namespace
} // namespace enginetest
