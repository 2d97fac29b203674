#pragma once
// Owns and steps every tween of one engine. The frame loop calls Update(scaled, unscaled) once a frame
// after late update. Storage is reused: while tweens only run (none created), a frame allocates nothing.
// Main thread only.

#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// What the library writes of its own work to the log: its warnings and errors (Default), its errors
// only, or also a line for each tween that ends because its target went (Verbose).
enum class TweenLogBehaviour : std::uint8_t { Default, Verbose, ErrorsOnly };

// The options a new tween starts from.
struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    TweenLogBehaviour logBehaviour = TweenLogBehaviour::Default;
};

class TweenManager {
public:
    explicit TweenManager(std::size_t expectedTweens = 64);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The set-up step before tweens run: every option back to its default, with the log behaviour asked
    // for. Tweens already made keep what they were made with; a second call sets up again.
    void Init(TweenLogBehaviour logBehaviour = TweenLogBehaviour::Default);
    [[nodiscard]] const TweenDefaults& defaults() const { return defaults_; }

    // Value tweens. A duration that is not a finite number of seconds ends the tween at once, with a
    // warning. The getter is asked once, when the tween starts (after its delay), for the start
    // value; the setter gets every stepped value. Both are kept until the tween ends. A new tween takes
    // its first step at the next Update, including from inside a tween callback.
    TweenBuilder ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    TweenBuilder ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                           float duration);
    TweenBuilder ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                           float duration);
    TweenBuilder ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // Shakes a value around the one the getter gives at the start and puts it back at the end: vibrato
    // swings a second, each up to `strength` per axis, turned by up to `randomness` degrees from a plain
    // back-and-forth, shrinking towards the end with fadeOut. Eases Linear unless set.
    TweenBuilder Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Steps every running tween by its delta (scaled unless the tween asked for unscaled time).
    void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween of the target (0 names no target and kills nothing); returns how many.
    int KillTarget(std::uint64_t targetId, bool complete = false);
    void KillAll(bool complete = false);
    [[nodiscard]] bool IsTweening(std::uint64_t targetId) const;
    [[nodiscard]] std::size_t ActiveCount() const;

    // The source behind shakes; seed it for repeatable shakes.
    void SeedShakes(std::int32_t seed) { random_.InitState(seed); }

private:
    friend class TweenHandle;
    friend class TweenBuilder;

    struct Value {
        float v[4] = {0, 0, 0, 0};
    };
    enum class Phase : std::uint8_t { Free, Waiting, Running, Ended };
    enum class Kind : std::uint8_t { Value, Shake };

    struct Slot {
        std::uint32_t gen = 1;
        Phase phase = Phase::Free;
        Kind kind = Kind::Value;
        std::uint8_t dims = 1;
        bool relative = false;
        bool unscaled = false;
        bool fadeOut = true;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        int completed = 0;
        int jumps = 0;
        int vibrato = 10;
        std::uint32_t shakeSeed = 0;
        float duration = 0;
        float delayLeft = 0;
        float jumpPower = 0;
        float randomness = 90;
        double elapsed = 0;
        Value start, end, by, strength;
        std::uint64_t target = 0;
        std::function<bool()> alive;
        std::function<Value()> get;
        std::function<void(const Value&)> set;
        std::function<void()> onUpdate, onStepComplete, onComplete;
    };

    TweenBuilder Add(Kind kind, int dims, Value end, float duration, std::function<Value()> get,
                     std::function<void(const Value&)> set);
    [[nodiscard]] Slot* Find(std::uint32_t index, std::uint32_t gen);
    [[nodiscard]] const Slot* Find(std::uint32_t index, std::uint32_t gen) const;
    // The running tween a handle names, or null.
    [[nodiscard]] static Slot* SlotOf(const TweenHandle& h);
    void Step(std::uint32_t index, float delta);
    bool Begin(std::uint32_t index);
    void Apply(std::uint32_t index, double position, int loopIndex);
    [[nodiscard]] Value ShakeOffset(const Slot& s, float progress) const;
    void Kill(std::uint32_t index, bool complete);
    void End(Slot& s);
    // Calls a slot's callback; returns false when the tween ended inside it.
    bool Fire(std::uint32_t index, std::uint32_t gen, std::function<void()> Slot::*callback);
    void Compact();

    // Handles hold a weak reference to this, so they read empty once the manager is gone.
    std::shared_ptr<TweenManager*> self_;
    // A deque keeps a slot's address while callbacks add tweens, so a running callback never moves.
    std::deque<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> running_;
    std::vector<std::uint32_t> dying_;
    int busy_ = 0;
    bool ended_ = false;
    TweenDefaults defaults_;
    Random random_;
};

} // namespace engine
