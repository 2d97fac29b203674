#pragma once
// Tween handles and the fluent builder. A tween animates one value through a setter, stepped by the
// frame's delta in TweenManager::Update. Handles are generation-checked: once the tween is complete or
// killed a handle reads as empty, and a handle never dangles, even past its manager.

#include "engine/object/Routine.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class TweenManager;

enum class LoopType {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run back from the end value to the start value
};

class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween waits out its delay or plays; false once it is complete or killed.
    [[nodiscard]] bool IsActive() const;
    // True once the delay is over and the tween has taken its start value.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] int CompletedLoops() const;
    [[nodiscard]] std::uint64_t TargetId() const;
    explicit operator bool() const { return IsActive(); }

    // Ends the tween. With complete, the value jumps to where the tween would end and OnComplete runs
    // (unless its target is gone); without, it stops where it is and no callback runs. Safe from inside
    // the tween's own callbacks and on an empty handle.
    void Kill(bool complete = false);

    // A routine waits for the tween: `co_await handle;` goes on in the first frame after it completed or
    // was killed (at once for an empty handle).
    [[nodiscard]] WaitUntil operator co_await() const {
        return WaitUntil([h = *this] { return !h.IsActive(); });
    }

private:
    friend class TweenManager;
    friend class TweenBuilder;
    TweenHandle(std::weak_ptr<TweenManager*> owner, std::uint32_t index, std::uint32_t gen)
        : owner_(std::move(owner)), index_(index), gen_(gen) {}
    [[nodiscard]] TweenManager* Manager() const;

    std::weak_ptr<TweenManager*> owner_;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;
};

// Returned by the TweenManager's To... calls; every setter returns the builder so options chain. Options
// set after the tween has started take effect from the next step; on a finished tween they do nothing.
class TweenBuilder {
public:
    // The object the tween animates: an opaque key (the object's instance id) and the test that it is
    // still alive, asked before every step. A tween whose target died ends quietly: no setter call, no
    // callbacks. The predicate is kept until the tween ends.
    TweenBuilder& SetTarget(std::uint64_t targetId, std::function<bool()> alive = {});
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& SetEase(Ease ease);
    // loops: how many times the tween runs (1 = once, -1 = endlessly).
    TweenBuilder& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value taken when the tween starts ("move up by 1").
    TweenBuilder& SetRelative(bool relative = true);
    // Steps by the unscaled frame delta, so the tween runs while the game's time scale is 0.
    TweenBuilder& SetUnscaled(bool unscaled = true);
    // Vector3 tweens only: adds `jumps` arcs of height `power` on y along the way (jump to a target).
    TweenBuilder& SetJump(float power, int jumps = 1);
    // Called after each step's setter call.
    TweenBuilder& OnUpdate(std::function<void()> callback);
    // Called at the end of every loop (also the last).
    TweenBuilder& OnStepComplete(std::function<void()> callback);
    // Called once when the last loop ends, or on Kill(true).
    TweenBuilder& OnComplete(std::function<void()> callback);

    [[nodiscard]] TweenHandle Handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }
    // `co_await Tweens::FadeOut(...);` waits for the tween just made.
    [[nodiscard]] WaitUntil operator co_await() const { return handle_.operator co_await(); }

private:
    friend class TweenManager;
    explicit TweenBuilder(TweenHandle handle) : handle_(std::move(handle)) {}
    TweenHandle handle_;
};

} // namespace engine
