#pragma once
// Frame-stepped routines: C++20 coroutines owned by a component.
//
//   Routine Blink(Ref<GameObject> o) {
//       for (;;) { o->SetActive(!o->activeSelf()); co_await WaitForSeconds(0.5f); }
//   }
//   StartCoroutine(Blink(obj));
//
// The first step runs inside StartCoroutine. A routine ends when it returns, when it is stopped by
// handle, when its component stops all, or when its object is deactivated or destroyed. A routine that
// throws is reported on the log's error path and ends; the frame loop goes on.
//
// Lifetime: a coroutine's parameters are copied into its frame; capture Ref<T>, not raw pointers, for
// anything that may die while the routine waits. A suspended routine is destroyed (locals unwound) when
// it ends for any reason. Frames are recycled (RoutineFrames.h).

#include "engine/object/Object.h"
#include "engine/object/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        std::exception_ptr error;
        static void* operator new(std::size_t size) { return routine_frames::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::Give(frame, size); }
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }
    [[nodiscard]] Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine inside another runs it nested: the outer one goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<> outer);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

// Names one started routine; empty once it has ended.
struct RoutineHandle {
    std::uint32_t engine = 0;
    std::uint32_t index = 0;
    std::uint32_t gen = 0;
    [[nodiscard]] bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    // Awaiting a handle waits until that routine ends (checked each frame).
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Waits. Each is reusable: the clock starts when it is awaited, not when it is made.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Scaled game seconds: it does not run out while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Unscaled seconds.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// After the frame's tweens and animators, before destroyed objects go.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise checked once a frame.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return !pred(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

} // namespace engine
