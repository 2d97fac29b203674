/*
 * Animates a lit symbol frame by frame: each routine adds the frame's time step to a phase clock,
 * turns it into an alpha or a scale, writes that and waits for the next frame. The target is
 * looked up again before every write, so a routine ends by itself once its sprite or image is
 * gone. Stopped midway, a routine leaves the last value it wrote in place.
 */
#include "stage_kernel/reels/presentation/EffectPlay.h"

#include "engine/object/Engine.h"

namespace Tarvo::StageKernel {

namespace {
// Seconds per half cycle; kPulseStep is derived from it, so change both together.
constexpr float kImagePhase = 0.75f;
// (1.2 - 1) / 0.75 in single precision.
constexpr float kPulseStep = 0.26666674f;
} // namespace

int HighlightImages::hitHash() {
    static const int h = engine::Animator::StringToHash("hit");
    return h;
}

int HighlightImages::stopHash() {
    static const int h = engine::Animator::StringToHash("stoprun");
    return h;
}

// ----- Symbol sprite routines -----

engine::Routine HighlightImages::BlinkImage(engine::Ref<engine::SpriteRenderer> spr) {
    if (engine::SpriteRenderer* s = spr.get()) s->material().color = engine::Color::white();
    // Capturing by reference is sound because the coroutine frame keeps the parameter across
    // waits.
    auto apply = [&spr](float a) {
        engine::SpriteRenderer* s = spr.get();
        if (s) s->material().color = {1, 1, 1, a};
        return s != nullptr;
    };
    for (;;) {
        float t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            // The last step can overshoot: t = 0.76 gives an alpha of about -0.013.
            if (!apply(1 - t / kImagePhase)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!apply(t / kImagePhase)) co_return;
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine HighlightImages::BlinkImage(engine::Ref<engine::Image> image) {
    auto apply = [&image](float a) {
        engine::Image* i = image.get();
        if (i) i->SetAlpha(a);
        return i != nullptr;
    };
    float t = 0;
    while (t < kImagePhase) {
        // Adds one fixed step per frame, so a step of 0.02 makes this phase 38 frames long.
        t += engine::Time::fixedDeltaTime();
        if (!apply(1 - t / kImagePhase)) co_return;
        co_await engine::NextFrame{};
    }
    t = 0;
    while (t < kImagePhase) {
        t += engine::Time::fixedDeltaTime();
        if (!apply(t / kImagePhase)) co_return;
        co_await engine::NextFrame{};
    }
    while (image) co_await engine::NextFrame{};
}

engine::Routine HighlightImages::PulseImage(engine::Ref<engine::SpriteRenderer> image) {
    auto scale = [&image](float f) {
        engine::SpriteRenderer* s = image.get();
        if (s) s->transform()->SetLocalScale({f, f, 1});
        return s != nullptr;
    };
    if (!scale(1)) co_return;
    for (;;) {
        float t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!scale(1 + t * kPulseStep)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!scale(1.2f - t * kPulseStep)) co_return;
            co_await engine::NextFrame{};
        }
        // Removes the overshoot, since t = 0.76 leaves the scale near 0.997.
        if (!scale(1)) co_return;
        co_await engine::NextFrame{};
    }
}

} // namespace Tarvo::StageKernel
