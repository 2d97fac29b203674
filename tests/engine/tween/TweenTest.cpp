#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTestAllocations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <new>
#include <vector>

// Counts heap allocations while a test asks, to show that running tweens allocate nothing per frame.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};

std::atomic<bool> gTrackPeak{false};
std::atomic<long long> gHeld{0};
std::atomic<long long> gPeak{0};

void* CountedAlloc(std::size_t size) noexcept {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size ? size : 1);
    if (p && gTrackPeak.load(std::memory_order_relaxed)) {
        const long long held = gHeld.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                               static_cast<long long>(malloc_usable_size(p));
        for (long long peak = gPeak.load(); held > peak && !gPeak.compare_exchange_weak(peak, held);) {}
    }
    return p;
}
void CountedFree(void* p) noexcept {
    if (p && gTrackPeak.load(std::memory_order_relaxed)) gHeld.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void* CountedAllocOrThrow(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
} // namespace

// Every plain form is replaced, paired with free (a sanitizer's own forms would not match the malloc).
// GCC flags the free as if it met a plain new; here it never does.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new[](std::size_t size) { return CountedAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace engine::test {

void StartCountingAllocations() {
    gAllocations = 0;
    gCountAllocations = true;
}

long StopCountingAllocations() {
    gCountAllocations = false;
    return gAllocations.load();
}

void StartTrackingHeapPeak() {
    gHeld = 0;
    gPeak = 0;
    gTrackPeak = true;
}

long long StopTrackingHeapPeak() {
    gTrackPeak = false;
    return gPeak.load();
}

} // namespace engine::test

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;

void Frames(TweenManager& m, int frames, float scaled = kStep, float unscaled = kStep) {
    for (int i = 0; i < frames; ++i) m.Update(scaled, unscaled);
}

// A float the tweens write, with counts of what reached it.
struct Probe {
    float value = 0;
    int sets = 0;
    int updates = 0;
    int steps = 0;
    int completes = 0;
};

TweenBuilder FloatTween(TweenManager& m, Probe& p, float end, float duration) {
    return m
        .ToFloat([&p] { return p.value; },
                 [&p](float v) {
                     p.value = v;
                     ++p.sets;
                 },
                 end, duration)
        .OnUpdate([&p] { ++p.updates; })
        .OnStepComplete([&p] { ++p.steps; })
        .OnComplete([&p] { ++p.completes; });
}

TEST(Tween, OneSecondTweenEndsOnTheSixtiethFrame) {
    TweenManager m;
    Probe p;
    TweenHandle h = FloatTween(m, p, 10, 1).SetEase(Ease::Linear);
    EXPECT_TRUE(h.IsActive());
    Frames(m, 30);
    EXPECT_NEAR(p.value, 5, 1e-4);
    Frames(m, 29);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(p.completes, 0);
    Frames(m, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(p.value, 10);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(p.sets, 60);
    Frames(m, 10);
    EXPECT_EQ(p.sets, 60);
    EXPECT_EQ(m.ActiveCount(), 0u);
}

struct EaseAtFrame {
    Ease ease;
    int frames; // of 1/60 s, over a 1 s tween from 0 to 1
    float expected;
};

TEST(Tween, EasedValuesAtFixedFrames) {
    const EaseAtFrame cases[] = {
        {Ease::OutQuad, 30, 0.75f},      {Ease::OutQuad, 15, 0.4375f}, {Ease::Linear, 15, 0.25f},
        {Ease::InQuad, 30, 0.25f},       {Ease::InExpo, 30, 0.03125f}, {Ease::InBack, 30, -0.0876975f},
        {Ease::InOutCubic, 45, 0.9375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " frame " + std::to_string(c.frames));
        TweenManager m;
        Probe p;
        FloatTween(m, p, 1, 1).SetEase(c.ease);
        Frames(m, c.frames);
        EXPECT_NEAR(p.value, c.expected, 1e-4);
    }
}

TEST(Tween, DefaultEaseIsOutQuad) {
    TweenManager m;
    Probe p;
    FloatTween(m, p, 1, 1);
    Frames(m, 30);
    EXPECT_NEAR(p.value, 0.75f, 1e-4);
}

TEST(Tween, StartValueIsTakenWhenTheDelayEnds) {
    TweenManager m;
    Probe p;
    int gets = 0;
    TweenHandle h = m.ToFloat(
                         [&] {
                             ++gets;
                             return p.value;
                         },
                         [&](float v) {
                             p.value = v;
                             ++p.sets;
                         },
                         10, 1)
                        .SetDelay(0.5f)
                        .SetEase(Ease::Linear);
    Frames(m, 20);
    EXPECT_EQ(gets, 0);
    EXPECT_EQ(p.sets, 0);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    p.value = 4; // moved by someone else during the delay: the tween starts from here
    Frames(m, 10);
    EXPECT_EQ(gets, 1);
    EXPECT_TRUE(h.IsPlaying());
    Frames(m, 30);
    EXPECT_NEAR(p.value, 7, 1e-3);
    Frames(m, 30);
    EXPECT_FLOAT_EQ(p.value, 10);
    EXPECT_EQ(gets, 1);
}

struct LoopCase {
    LoopType type;
    int loops;
    int frames; // of 1/60 s over 0.5 s loops from 0 to 1, linear
    float expected;
    int steps;
    bool active;
};

TEST(Tween, LoopsRestartOrGoBackAndForth) {
    const LoopCase cases[] = {
        {LoopType::Yoyo, 2, 15, 0.5f, 0, true},    {LoopType::Yoyo, 2, 30, 1.0f, 1, true},
        {LoopType::Yoyo, 2, 45, 0.5f, 1, true},    {LoopType::Yoyo, 2, 60, 0.0f, 2, false},
        {LoopType::Yoyo, 4, 90, 1.0f, 3, true},    {LoopType::Yoyo, 4, 120, 0.0f, 4, false},
        {LoopType::Restart, 3, 45, 0.5f, 1, true}, {LoopType::Restart, 3, 90, 1.0f, 3, false},
        {LoopType::Yoyo, -1, 75, 0.5f, 2, true},   {LoopType::Restart, -1, 615, 0.5f, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart") + " frames " +
                     std::to_string(c.frames));
        TweenManager m;
        Probe p;
        TweenHandle h = FloatTween(m, p, 1, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Frames(m, c.frames);
        EXPECT_NEAR(p.value, c.expected, 1e-3);
        EXPECT_EQ(p.steps, c.steps);
        EXPECT_EQ(h.IsActive(), c.active);
        EXPECT_EQ(p.completes, c.active ? 0 : 1);
    }
}

TEST(Tween, EndlessLoopRunsUntilKilled) {
    TweenManager m;
    Probe p;
    TweenHandle h = FloatTween(m, p, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Frames(m, 600);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.CompletedLoops(), 20);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    const int sets = p.sets;
    const float value = p.value;
    Frames(m, 60);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(p.value, value);
    EXPECT_EQ(p.completes, 0);
}

struct KillCase {
    bool complete;
    int loops;
    float expectedValue;
    int expectedCompletes;
};

TEST(Tween, KillWithOrWithoutCompleting) {
    // Killed at 0.25 s of a 1 s linear tween from 0 to 8.
    const KillCase cases[] = {
        {false, 1, 2.0f, 0},
        {true, 1, 8.0f, 1},
        // a finished yoyo of two loops lands back at its start
        {true, 2, 0.0f, 1},
        // an endless loop completes to the end of the loop it is in
        {true, -1, 8.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.complete) + " loops " + std::to_string(c.loops));
        TweenManager m;
        Probe p;
        TweenHandle h = FloatTween(m, p, 8, 1).SetEase(Ease::Linear).SetLoops(c.loops, LoopType::Yoyo);
        Frames(m, 15);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        EXPECT_NEAR(p.value, c.expectedValue, 1e-3);
        EXPECT_EQ(p.completes, c.expectedCompletes);
        Frames(m, 60);
        EXPECT_NEAR(p.value, c.expectedValue, 1e-3);
        EXPECT_EQ(p.completes, c.expectedCompletes);
    }
}

TEST(Tween, KillWithCompleteDuringTheDelayStartsFromTheCurrentValue) {
    TweenManager m;
    Probe p;
    p.value = 3;
    TweenHandle h = FloatTween(m, p, 2, 1).SetRelative().SetDelay(1);
    Frames(m, 10);
    h.Kill(true);
    EXPECT_FLOAT_EQ(p.value, 5);
    EXPECT_EQ(p.completes, 1);
}

TEST(Tween, DeadTargetStopsQuietly) {
    TweenManager m;
    Probe p;
    bool alive = true;
    TweenHandle h = FloatTween(m, p, 1, 1).SetTarget(42, [&] { return alive; });
    Frames(m, 10);
    const int sets = p.sets;
    alive = false;
    Frames(m, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(p.updates, sets);
    EXPECT_EQ(p.completes, 0);
    // completing a tween of a dead target does not touch it either
    Probe q;
    TweenHandle g = FloatTween(m, q, 1, 1).SetTarget(43, [] { return false; });
    g.Kill(true);
    EXPECT_EQ(q.sets, 0);
    EXPECT_EQ(q.completes, 0);
}

TEST(Tween, KillTargetEndsOnlyThatTargetsTweens) {
    TweenManager m;
    Probe a, b, c;
    FloatTween(m, a, 1, 1).SetTarget(7);
    FloatTween(m, b, 1, 1).SetTarget(7).SetLoops(-1);
    FloatTween(m, c, 1, 1).SetTarget(8);
    Frames(m, 5);
    EXPECT_TRUE(m.IsTweening(7));
    EXPECT_EQ(m.KillTarget(7, true), 2);
    EXPECT_FALSE(m.IsTweening(7));
    EXPECT_TRUE(m.IsTweening(8));
    EXPECT_EQ(a.completes, 1);
    EXPECT_EQ(b.completes, 1);
    EXPECT_FLOAT_EQ(a.value, 1);
    EXPECT_EQ(m.KillTarget(0), 0);
    EXPECT_EQ(m.ActiveCount(), 1u);
}

TEST(Tween, KilledFromInsideItsOwnCallbacks) {
    TweenManager m;
    Probe p;
    TweenHandle h;
    h = FloatTween(m, p, 1, 1).OnUpdate([&] {
        if (++p.updates == 10) h.Kill();
    });
    Frames(m, 30);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(p.sets, 10);
    EXPECT_EQ(p.completes, 0);

    // completing from inside a step-complete callback ends an endless loop at once
    Probe q;
    TweenHandle g;
    g = FloatTween(m, q, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        if (++q.steps == 3) g.Kill(true);
    });
    Frames(m, 120);
    EXPECT_FALSE(g.IsActive());
    EXPECT_EQ(q.steps, 3);
    EXPECT_EQ(q.completes, 1);
}

TEST(Tween, KillingItsWholeTargetFromInsideACallback) {
    TweenManager m;
    Probe a, b, other;
    FloatTween(m, a, 1, 1).SetTarget(7).OnUpdate([&] {
        if (++a.updates == 5) {
            EXPECT_EQ(m.KillTarget(7), 2); // itself and the one stepped after it
        }
    });
    FloatTween(m, b, 1, 1).SetTarget(7);
    FloatTween(m, other, 1, 1).SetTarget(8);
    Frames(m, 30);
    EXPECT_EQ(a.sets, 5);
    EXPECT_EQ(b.sets, 4);
    EXPECT_EQ(other.sets, 30);
    EXPECT_EQ(a.completes + b.completes, 0);
    EXPECT_EQ(m.ActiveCount(), 1u);
}

TEST(Tween, HandleReadsDoneInsideOnComplete) {
    TweenManager m;
    Probe p;
    TweenHandle h;
    bool activeInside = true;
    h = FloatTween(m, p, 1, 0.1f).OnComplete([&] {
        activeInside = h.IsActive();
        h.Kill(true); // a no-op: already done
        ++p.completes;
    });
    Frames(m, 10);
    EXPECT_FALSE(activeInside);
    EXPECT_EQ(p.completes, 1);
}

TEST(Tween, TweenAddedFromACallbackStartsNextFrame) {
    TweenManager m;
    Probe first, second;
    TweenHandle next;
    FloatTween(m, first, 1, 0.5f).OnComplete([&] {
        ++first.completes;
        next = FloatTween(m, second, 2, 0.5f).SetEase(Ease::Linear);
    });
    Frames(m, 30);
    EXPECT_EQ(first.completes, 1);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(second.sets, 0);
    Frames(m, 15);
    EXPECT_NEAR(second.value, 1, 1e-3);
    Frames(m, 15);
    EXPECT_FALSE(next.IsActive());
    EXPECT_FLOAT_EQ(second.value, 2);
    EXPECT_EQ(second.completes, 1);
}

TEST(Tween, UnscaledTweensRunWhileTimeIsStopped) {
    TweenManager m;
    Probe scaled, unscaled;
    FloatTween(m, scaled, 1, 1).SetEase(Ease::Linear);
    FloatTween(m, unscaled, 1, 1).SetEase(Ease::Linear).SetUnscaled();
    Frames(m, 30, 0.0f, kStep);
    EXPECT_EQ(scaled.value, 0);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-4);
}

TEST(Tween, RelativeEndIsAnOffsetFromTheStart) {
    TweenManager m;
    Vector3 pos{1, 2, 0};
    m.ToVector3([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3(0, 1, 0), 0.5f).SetRelative();
    Frames(m, 30);
    EXPECT_EQ(pos, Vector3(1, 3, 0));
}

TEST(Tween, VectorAndColourTweensEaseEveryComponent) {
    TweenManager m;
    Vector2 v2{0, 10};
    Vector3 v3{0, 0, 4};
    Color c = Color::clear();
    m.ToVector2([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(4, 2), 1);
    m.ToVector3([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(8, -4, 0), 1);
    m.ToColor([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1);
    Frames(m, 30);
    EXPECT_NEAR(v2.x, 3, 1e-4);
    EXPECT_NEAR(v2.y, 4, 1e-4);
    EXPECT_NEAR(v3.x, 6, 1e-4);
    EXPECT_NEAR(v3.y, -3, 1e-4);
    EXPECT_NEAR(v3.z, 1, 1e-4);
    for (float ch : {c.r, c.g, c.b, c.a}) EXPECT_NEAR(ch, 0.75f, 1e-4);
}

TEST(Tween, JumpArcsOverTheWayToTheTarget) {
    TweenManager m;
    Vector3 pos{0, 0, 0};
    float highest = 0;
    TweenHandle h = m.ToVector3([&] { return pos; },
                                [&](Vector3 v) {
                                    pos = v;
                                    highest = std::max(highest, v.y);
                                },
                                Vector3(2, 0, 0), 1)
                        .SetEase(Ease::Linear)
                        .SetJump(0.5f, 1);
    Frames(m, 30);
    EXPECT_NEAR(pos.x, 1, 1e-4);
    EXPECT_NEAR(pos.y, 0.5f, 1e-4);
    Frames(m, 30);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(pos, Vector3(2, 0, 0));
    EXPECT_NEAR(highest, 0.5f, 1e-4);
}

std::vector<Vector3> ShakeSamples(float step, int frames, int every) {
    TweenManager m;
    m.SeedShakes(1234);
    Vector3 rot{0, 0, 30};
    std::vector<Vector3> samples;
    m.Shake([&] { return rot; }, [&](Vector3 v) { rot = v; }, 0.5f, Vector3(0, 0, 90), 10, 90, true);
    for (int i = 1; i <= frames; ++i) {
        m.Update(step, step);
        if (i % every == 0) samples.push_back(rot);
    }
    samples.push_back(rot);
    return samples;
}

TEST(Tween, ShakeIsRepeatableStaysWithinStrengthAndReturnsHome) {
    const auto fine = ShakeSamples(kStep, 40, 2); // sampled every 1/30 s
    const auto coarse = ShakeSamples(2 * kStep, 20, 1);
    ASSERT_EQ(fine.size(), coarse.size());
    bool moved = false;
    for (std::size_t i = 0; i < fine.size(); ++i) {
        EXPECT_NEAR(fine[i].z, coarse[i].z, 1e-3) << i;
        EXPECT_EQ(fine[i].x, 0);
        EXPECT_LE(std::abs(fine[i].z - 30), 90.0f + 1e-3f);
        moved = moved || std::abs(fine[i].z - 30) > 1;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(fine.back(), Vector3(0, 0, 30));
}

TEST(Tween, RunningTweensAllocateNothingPerFrame) {
    TweenManager m(64);
    std::vector<Probe> probes(48);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        auto b = FloatTween(m, probes[i], 1, 0.25f + 0.01f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
        if (i % 3 == 0) b.SetTarget(i + 1, [] { return true; });
    }
    Vector3 rot{};
    m.Shake([&] { return rot; }, [&](Vector3 v) { rot = v; }, 100, Vector3(0, 0, 10)).SetLoops(-1);
    Frames(m, 2);
    test::StartCountingAllocations();
    Frames(m, 300);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    // the counter does see allocations: making a tween takes some
    test::StartCountingAllocations();
    Probe extra;
    FloatTween(m, extra, 1, 1);
    EXPECT_GT(test::StopCountingAllocations(), 0);
    EXPECT_EQ(m.ActiveCount(), 50u);
}

TEST(Tween, OldHandleNeverReachesTheTweenThatReusedItsSlot) {
    TweenManager m;
    Probe a, b;
    TweenHandle first = FloatTween(m, a, 1, 0.1f);
    Frames(m, 10);
    EXPECT_FALSE(first.IsActive());
    TweenHandle second = FloatTween(m, b, 1, 1);
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(b.completes, 0);
}

TEST(Tween, HandleOutlivesItsManager) {
    TweenHandle h;
    {
        TweenManager m;
        Probe p;
        h = FloatTween(m, p, 1, 1);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(Tween, ZeroLengthTweenLandsOnItsEndAtTheFirstStep) {
    TweenManager m;
    Probe p;
    TweenHandle h = FloatTween(m, p, 3, 0);
    Frames(m, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(p.value, 3);
    EXPECT_EQ(p.completes, 1);
}

// The set-up step: options back to their defaults and the log behaviour asked for, which decides the
// library's own lines (a duration that is not a number, a tween whose target went).
TEST(Tween, SetUpChoosesTheLibrarysOwnLines) {
    struct Case {
        TweenLogBehaviour log;
        bool warns, tellsTargetGone;
    };
    for (const Case& c : {Case{TweenLogBehaviour::Default, true, false}, Case{TweenLogBehaviour::Verbose, true, true},
                          Case{TweenLogBehaviour::ErrorsOnly, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.log));
        TweenManager m;
        m.Init(TweenLogBehaviour::Verbose); // set up twice: the last one holds
        m.Init(c.log);
        EXPECT_EQ(m.defaults().logBehaviour, c.log);
        EXPECT_EQ(m.defaults().ease, Ease::OutQuad);
        LogCapture log;
        Probe p;
        TweenHandle h = FloatTween(m, p, 10, std::numeric_limits<float>::quiet_NaN());
        Frames(m, 1);
        EXPECT_FALSE(h.IsActive()) << "ends at once";
        EXPECT_FLOAT_EQ(p.value, 10);
        EXPECT_EQ(log.Count(LogType::Warning), c.warns ? 1 : 0);
        bool alive = true;
        Probe q;
        FloatTween(m, q, 5, 1).SetTarget(7, [&alive] { return alive; });
        Frames(m, 2);
        alive = false;
        Frames(m, 1);
        EXPECT_EQ(log.Contains(LogType::Log, "target is gone"), c.tellsTargetGone);
        EXPECT_EQ(log.Count(LogType::Error), 0);
    }
}

// A tween of infinite length ends at once too, at its end value.
TEST(Tween, AnInfiniteDurationEndsAtOnce) {
    TweenManager m;
    LogCapture log;
    Probe p;
    FloatTween(m, p, 4, std::numeric_limits<float>::infinity());
    Frames(m, 1);
    EXPECT_FLOAT_EQ(p.value, 4);
    EXPECT_EQ(p.completes, 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "not a number of seconds"));
}

} // namespace
} // namespace engine
