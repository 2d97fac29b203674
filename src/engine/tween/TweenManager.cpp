#include "engine/tween/TweenManager.h"

#include "engine/base/Log.h"
#include "engine/base/SlotAlloc.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Sixty steps of 1/60 s must end a 1 s tween on the sixtieth step, whatever the float rounding.
constexpr double kTimeEpsilon = 1e-6;
// A huge delta over a tiny looping tween would otherwise spin; the time past this many loops is dropped.
constexpr int kMaxLoopEndsPerStep = 64;

// A stateless draw per (seed, swing, axis), so a shake is the same whatever the frame steps were.
float ShakeDraw(std::uint32_t seed, int swing, int axis) {
    std::uint32_t x = seed ^ (static_cast<std::uint32_t>(swing) * 0x9E3779B1u) ^
                      (static_cast<std::uint32_t>(axis + 1) * 0x85EBCA77u);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

} // namespace

TweenManager::TweenManager(std::size_t expectedTweens) : self_(std::make_shared<TweenManager*>(this)) {
    running_.reserve(expectedTweens);
    free_.reserve(expectedTweens);
    dying_.reserve(expectedTweens);
}

TweenManager::~TweenManager() = default;

TweenBuilder TweenManager::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                                   float duration) {
    assert(setter && "a tween needs a setter");
    std::function<Value()> get;
    if (getter) get = [g = std::move(getter)] { return Value{{g(), 0, 0, 0}}; };
    return Add(Kind::Value, 1, Value{{end, 0, 0, 0}}, duration, std::move(get),
               [s = std::move(setter)](const Value& v) { s(v.v[0]); });
}

TweenBuilder TweenManager::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                                     float duration) {
    assert(setter && "a tween needs a setter");
    std::function<Value()> get;
    if (getter)
        get = [g = std::move(getter)] {
            const Vector2 v = g();
            return Value{{v.x, v.y, 0, 0}};
        };
    return Add(Kind::Value, 2, Value{{end.x, end.y, 0, 0}}, duration, std::move(get),
               [s = std::move(setter)](const Value& v) { s(Vector2(v.v[0], v.v[1])); });
}

TweenBuilder TweenManager::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                                     float duration) {
    assert(setter && "a tween needs a setter");
    std::function<Value()> get;
    if (getter)
        get = [g = std::move(getter)] {
            const Vector3 v = g();
            return Value{{v.x, v.y, v.z, 0}};
        };
    return Add(Kind::Value, 3, Value{{end.x, end.y, end.z, 0}}, duration, std::move(get),
               [s = std::move(setter)](const Value& v) { s(Vector3(v.v[0], v.v[1], v.v[2])); });
}

TweenBuilder TweenManager::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                                   float duration) {
    assert(setter && "a tween needs a setter");
    std::function<Value()> get;
    if (getter)
        get = [g = std::move(getter)] {
            const Color c = g();
            return Value{{c.r, c.g, c.b, c.a}};
        };
    return Add(Kind::Value, 4, Value{{end.r, end.g, end.b, end.a}}, duration, std::move(get),
               [s = std::move(setter)](const Value& v) { s(Color(v.v[0], v.v[1], v.v[2], v.v[3])); });
}

TweenBuilder TweenManager::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                                 Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    assert(setter && "a tween needs a setter");
    std::function<Value()> get;
    if (getter)
        get = [g = std::move(getter)] {
            const Vector3 v = g();
            return Value{{v.x, v.y, v.z, 0}};
        };
    TweenBuilder b = Add(Kind::Shake, 3, Value{}, duration, std::move(get),
                         [s = std::move(setter)](const Value& v) { s(Vector3(v.v[0], v.v[1], v.v[2])); });
    Slot& s = slots_[b.handle_.index_];
    s.ease = Ease::Linear;
    s.strength = Value{{strength.x, strength.y, strength.z, 0}};
    s.vibrato = std::max(vibrato, 1);
    s.randomness = std::clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    s.shakeSeed = static_cast<std::uint32_t>(random_.Range(0, INT_MAX));
    return b;
}

void TweenManager::Init(TweenLogBehaviour logBehaviour) {
    defaults_ = TweenDefaults{};
    defaults_.logBehaviour = logBehaviour;
}

TweenBuilder TweenManager::Add(Kind kind, int dims, Value end, float duration, std::function<Value()> get,
                               std::function<void(const Value&)> set) {
    const std::uint32_t index = TakeSlot(slots_, free_);
    Slot& s = slots_[index];
    const std::uint32_t gen = s.gen;
    s.phase = Phase::Waiting;
    s.kind = kind;
    s.dims = static_cast<std::uint8_t>(dims);
    if (!std::isfinite(duration)) {
        if (defaults_.logBehaviour != TweenLogBehaviour::ErrorsOnly)
            Log::Warning("tween: a duration that is not a number of seconds ends the tween at once");
        duration = 0;
    }
    s.duration = std::max(duration, 0.0f);
    s.ease = defaults_.ease;
    s.end = end;
    s.by = end;
    s.get = std::move(get);
    s.set = std::move(set);
    running_.push_back(index);
    return TweenBuilder(TweenHandle(self_, index, gen));
}

TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t gen) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    if (s.gen != gen || (s.phase != Phase::Waiting && s.phase != Phase::Running)) return nullptr;
    return &s;
}

const TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t gen) const {
    return const_cast<TweenManager*>(this)->Find(index, gen);
}

TweenManager::Slot* TweenManager::SlotOf(const TweenHandle& h) {
    TweenManager* m = h.Manager();
    return m ? m->Find(h.index_, h.gen_) : nullptr;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ++busy_;
    // Tweens added by callbacks during this walk take their first step next frame.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = running_[i];
        const Slot& s = slots_[index];
        if (s.phase == Phase::Waiting || s.phase == Phase::Running)
            Step(index, s.unscaled ? unscaledDelta : scaledDelta);
    }
    --busy_;
    if (busy_ == 0 && ended_) Compact();
}

void TweenManager::Step(std::uint32_t index, float delta) {
    Slot& s = slots_[index];
    const std::uint32_t gen = s.gen;
    const auto live = [&] { return s.gen == gen && s.phase != Phase::Ended; };
    if (s.alive && !s.alive()) {
        if (live()) {
            End(s);
            if (defaults_.logBehaviour == TweenLogBehaviour::Verbose) Log::Info("tween: ended, its target is gone");
        }
        return;
    }
    if (!live()) return;
    if (s.phase == Phase::Waiting) {
        s.delayLeft -= delta;
        if (s.delayLeft > 0) return;
        delta = -s.delayLeft;
        s.delayLeft = 0;
        if (!Begin(index)) return;
    }
    s.elapsed += delta;
    for (int loopEnds = 0;; ++loopEnds) {
        if (s.duration > 0 && s.elapsed + kTimeEpsilon < s.duration) {
            Apply(index, s.elapsed / s.duration, s.completed);
            if (live()) Fire(index, gen, &Slot::onUpdate);
            return;
        }
        const int loopIndex = s.completed++;
        const bool last = s.loops >= 0 && s.completed >= std::max(s.loops, 1);
        Apply(index, 1.0, loopIndex);
        if (!live()) return;
        if (last) {
            if (!Fire(index, gen, &Slot::onUpdate) || !Fire(index, gen, &Slot::onStepComplete)) return;
            // Ended before OnComplete runs, so inside it the handle already reads as done.
            End(s);
            if (s.onComplete) s.onComplete();
            return;
        }
        if (!Fire(index, gen, &Slot::onStepComplete)) return;
        s.elapsed = s.duration > 0 ? std::max(0.0, s.elapsed - s.duration) : 0.0;
        if (s.duration <= 0 || loopEnds >= kMaxLoopEndsPerStep) {
            s.elapsed = 0;
            Fire(index, gen, &Slot::onUpdate);
            return;
        }
    }
}

bool TweenManager::Begin(std::uint32_t index) {
    Slot& s = slots_[index];
    const std::uint32_t gen = s.gen;
    Value start{};
    if (s.get) {
        ++busy_;
        start = s.get();
        --busy_;
        if (s.gen != gen || s.phase == Phase::Ended) return false;
    }
    s.start = start;
    if (s.relative && s.kind == Kind::Value)
        for (int d = 0; d < s.dims; ++d) s.end.v[d] = start.v[d] + s.by.v[d];
    s.phase = Phase::Running;
    return true;
}

void TweenManager::Apply(std::uint32_t index, double position, int loopIndex) {
    Slot& s = slots_[index];
    const bool forward = s.kind == Kind::Shake || s.loopType == LoopType::Restart || loopIndex % 2 == 0;
    const float q = static_cast<float>(forward ? position : 1.0 - position);
    const float e = Evaluate(s.ease, q);
    Value out = s.start;
    if (s.kind == Kind::Shake) {
        const Value off = ShakeOffset(s, e);
        for (int d = 0; d < 3; ++d) out.v[d] += off.v[d];
    } else {
        for (int d = 0; d < s.dims; ++d) out.v[d] = Lerp(s.start.v[d], s.end.v[d], e);
        if (s.jumps > 0 && s.dims >= 2) {
            // Each jump is a parabola over its share of the way, highest halfway, back at zero at the end.
            const float f = q * static_cast<float>(s.jumps) - std::floor(q * static_cast<float>(s.jumps));
            out.v[1] += s.jumpPower * 4 * f * (1 - f);
        }
    }
    ++busy_;
    s.set(out);
    --busy_;
}

TweenManager::Value TweenManager::ShakeOffset(const Slot& s, float progress) const {
    // Swings from one random point to the next; the last swing returns to the start value.
    const int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(s.vibrato) * s.duration)));
    const float pos = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(n);
    const int j = std::min(static_cast<int>(pos), n - 1);
    const float f = pos - static_cast<float>(j);
    const auto target = [&](int k, int axis) -> float {
        if (k < 0 || k >= n - 1) return 0.0f;
        const float turn = (ShakeDraw(s.shakeSeed, k, axis) * 2 - 1) * s.randomness;
        const float angle = (static_cast<float>(k) * 180.0f + turn) * std::numbers::pi_v<float> / 180.0f;
        const float fade = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
        return s.strength.v[axis] * fade * std::cos(angle);
    };
    Value off{};
    for (int a = 0; a < 3; ++a) off.v[a] = Lerp(target(j - 1, a), target(j, a), f);
    return off;
}

bool TweenManager::Fire(std::uint32_t index, std::uint32_t gen, std::function<void()> Slot::*callback) {
    Slot& s = slots_[index];
    if (s.gen != gen || s.phase == Phase::Ended) return false;
    if (s.*callback) {
        ++busy_;
        (s.*callback)();
        --busy_;
    }
    return s.gen == gen && s.phase != Phase::Ended;
}

void TweenManager::End(Slot& s) {
    s.phase = Phase::Ended;
    ++s.gen;
    ended_ = true;
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (s.phase != Phase::Waiting && s.phase != Phase::Running) return;
    const std::uint32_t gen = s.gen;
    const auto live = [&] { return s.gen == gen && s.phase != Phase::Ended; };
    ++busy_;
    const bool targetAlive = !s.alive || s.alive();
    if (complete && targetAlive && live() && (s.phase == Phase::Running || Begin(index))) {
        const int lastLoop = s.loops >= 0 ? std::max(s.loops, 1) - 1 : s.completed;
        Apply(index, 1.0, lastLoop);
        if (live()) {
            End(s);
            if (s.onComplete) s.onComplete();
        }
    } else if (live()) {
        End(s);
    }
    --busy_;
    if (busy_ == 0 && ended_) Compact();
}

int TweenManager::KillTarget(std::uint64_t targetId, bool complete) {
    if (targetId == 0) return 0;
    int killed = 0;
    ++busy_;
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Slot& s = slots_[running_[i]];
        if (s.target == targetId && (s.phase == Phase::Waiting || s.phase == Phase::Running)) {
            Kill(running_[i], complete);
            ++killed;
        }
    }
    --busy_;
    if (busy_ == 0 && ended_) Compact();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ++busy_;
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) Kill(running_[i], complete);
    --busy_;
    if (busy_ == 0 && ended_) Compact();
}

bool TweenManager::IsTweening(std::uint64_t targetId) const {
    if (targetId == 0) return false;
    return std::any_of(running_.begin(), running_.end(), [&](std::uint32_t i) {
        const Slot& s = slots_[i];
        return s.target == targetId && (s.phase == Phase::Waiting || s.phase == Phase::Running);
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [&](std::uint32_t i) {
        return slots_[i].phase == Phase::Waiting || slots_[i].phase == Phase::Running;
    }));
}

void TweenManager::Compact() {
    ended_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < running_.size(); ++r) {
        const std::uint32_t index = running_[r];
        if (slots_[index].phase == Phase::Ended) dying_.push_back(index);
        else running_[w++] = index;
    }
    running_.resize(w);
    // Dropping the callbacks runs their captures' destructors, which may start tweens; the slot goes
    // back to the free list only after that.
    ++busy_;
    for (std::size_t k = 0; k < dying_.size(); ++k) {
        Slot& s = slots_[dying_[k]];
        s.alive = nullptr;
        s.get = nullptr;
        s.set = nullptr;
        s.onUpdate = nullptr;
        s.onStepComplete = nullptr;
        s.onComplete = nullptr;
        s.phase = Phase::Free;
        free_.push_back(dying_[k]);
    }
    dying_.clear();
    --busy_;
}

} // namespace engine
