#include "engine/render/ParticleSystem.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace engine {
namespace {

ParticleSystem* MakeSystem(float rate, float lifetime, bool loop = true, float duration = 5) {
    GameObject* go = GameObject::Create("Sparks");
    auto* p = go->AddComponent<ParticleSystem>();
    p->main().startLifetime = lifetime;
    p->main().loop = loop;
    p->main().duration = duration;
    p->emission().rateOverTime = rate;
    p->Play(); // playOnAwake already started it; playing again changes nothing
    return p;
}

TEST(ParticleSystem, LiveCountRisesToRateTimesLifetimeAndDrainsAfterStop) {
    struct Case {
        float seconds;
        int expectedMin, expectedMax;
    };
    // 10 a second, living 2 s: 10 after 1 s, about 20 from 2 s on.
    const Case cases[] = {{0.5f, 4, 5}, {1.0f, 9, 10}, {2.0f, 19, 20}, {4.0f, 19, 21}};
    for (const Case& c : cases) {
        Engine e;
        ParticleSystem* p = MakeSystem(10, 2);
        e.RunFor(c.seconds);
        EXPECT_GE(p->particleCount(), c.expectedMin) << c.seconds;
        EXPECT_LE(p->particleCount(), c.expectedMax) << c.seconds;
        EXPECT_TRUE(p->isPlaying());
        EXPECT_TRUE(p->isEmitting());
    }
}

TEST(ParticleSystem, StopEndsEmissionThenPlayingOnceTheLastParticleDies) {
    Engine e;
    ParticleSystem* p = MakeSystem(10, 1);
    e.RunFor(2);
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    const int before = p->particleCount();
    e.RunFor(0.5);
    EXPECT_LT(p->particleCount(), before);
    e.RunFor(0.6);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

TEST(ParticleSystem, ANonLoopingSystemEmitsForItsDurationOnly) {
    Engine e;
    ParticleSystem* p = MakeSystem(60, 0.5f, false, 1);
    e.RunFor(1.2);
    EXPECT_FALSE(p->isEmitting());
    e.RunFor(1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, RateZeroClearAndTheParticleCap) {
    Engine e;
    ParticleSystem* p = MakeSystem(100, 5);
    p->main().maxParticles = 30;
    e.RunFor(1);
    EXPECT_EQ(p->particleCount(), 30);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    p->emission().rateOverTime = 0; // the game's reset
    e.RunFor(1);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isEmitting());
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
    Engine e;
    GameObject* root = GameObject::Create("Burst");
    auto* a = root->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("Glow", root)->AddComponent<ParticleSystem>();
    a->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(b->isEmitting());
    EXPECT_FALSE(b->isPlaying());
    a->Play();
    EXPECT_TRUE(b->isEmitting());
    a->Stop(false);
    EXPECT_TRUE(b->isEmitting());
}

TEST(ParticleSystem, TimeScaleZeroFreezesUnlessUnscaled) {
    Engine e;
    ParticleSystem* scaled = MakeSystem(10, 5);
    ParticleSystem* unscaled = MakeSystem(10, 5);
    unscaled->main().useUnscaledTime = true;
    Time::SetTimeScale(0);
    e.RunFor(1);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_GE(unscaled->particleCount(), 9);
}

TEST(ParticleSystem, DeactivatingClearsAndReactivatingPlaysAgain) {
    Engine e;
    ParticleSystem* p = MakeSystem(10, 5);
    e.RunFor(1);
    p->gameObject()->SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
}

TEST(ParticleSystem, SimulateJumpsAheadAndHolds) {
    Engine e;
    ParticleSystem* p = MakeSystem(10, 5);
    p->Simulate(1);
    EXPECT_GE(p->particleCount(), 9);
    EXPECT_TRUE(p->isPaused());
    const int held = p->particleCount();
    e.RunFor(1);
    EXPECT_EQ(p->particleCount(), held);
    p->Simulate(0, true, true); // the game's reset: back to nothing, held
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    e.RunFor(1);
    EXPECT_GE(p->particleCount(), 9);
}

// A jump of any length ends at once and lands where stepping all the way would: a looping system at
// rate times lifetime, a finished one empty and stopped. The float step once stopped counting down
// past 2^24 frames, and every frame was stepped.
TEST(ParticleSystem, SimulatingAVeryLongTimeEnds) {
    Engine e;
    struct Case {
        float seconds;
        bool loop;
        int expectedMin, expectedMax;
        bool playing;
    };
    const Case cases[] = {
        {60.0f, true, 49, 51, true}, // under the step bound: stepped all the way
        {1e6f, true, 49, 51, true},
        {1e30f, true, 49, 51, true},
        {std::numeric_limits<float>::infinity(), true, 49, 51, true},
        {1e9f, false, 0, 0, false},
        {std::numeric_limits<float>::quiet_NaN(), true, 0, 0, true},
    };
    for (const Case& c : cases) {
        ParticleSystem* p = MakeSystem(10, 5, c.loop);
        const auto start = std::chrono::steady_clock::now();
        p->Simulate(c.seconds);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.seconds;
        EXPECT_GE(p->particleCount(), c.expectedMin) << c.seconds;
        EXPECT_LE(p->particleCount(), c.expectedMax) << c.seconds;
        EXPECT_EQ(p->isPlaying(), c.playing) << c.seconds;
        EXPECT_GE(p->time(), 0.0f) << c.seconds;
        EXPECT_LE(p->time(), 5.0f) << c.seconds;
    }
}

// Velocities written back stay with their particles; the oldest go first and newcomers start at the
// start speed.
TEST(ParticleSystem, ParticlesKeepTheVelocitiesWrittenBack) {
    Engine e;
    ParticleSystem* p = MakeSystem(10, 1);
    p->main().startSpeed = 3;
    e.RunFor(0.35);
    std::vector<ParticleSystem::Particle> buffer(100);
    const int n = p->GetParticles(buffer);
    ASSERT_EQ(n, p->particleCount());
    ASSERT_GE(n, 3);
    EXPECT_FLOAT_EQ(buffer[0].velocity.y, 3);
    for (int i = 0; i < n; ++i) buffer[static_cast<std::size_t>(i)].velocity.y = static_cast<float>(10 + i);
    p->SetParticles(buffer, n);
    std::vector<ParticleSystem::Particle> small(2);
    EXPECT_EQ(p->GetParticles(small), 2);
    EXPECT_FLOAT_EQ(small[1].velocity.y, 11);
    e.RunFor(0.3); // a few more born, none dead yet
    const int m = p->GetParticles(buffer);
    ASSERT_GT(m, n);
    EXPECT_FLOAT_EQ(buffer[0].velocity.y, 10);
    EXPECT_FLOAT_EQ(buffer[static_cast<std::size_t>(m - 1)].velocity.y, 3);
    p->Clear();
    EXPECT_EQ(p->GetParticles(buffer), 0);
}

} // namespace
} // namespace engine
