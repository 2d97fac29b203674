/*
 * Turns a prize disc to a segment fixed beforehand, in routines that advance frame by frame. Init
 * has to come before StartSpin, because it works out targetAngle, which the spin reads both to
 * choose when to slow down and to set the final angle. The spin routine leads: it starts the
 * lights, and it stops them and the pointer after the landing. The pointer routine takes its cue
 * from the disc's angle rather than from the phases of the spin.
 */
#include "shared_ui/wheel/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared_ui/wheel/WheelGeometry.h"
#include "shared_ui/wheel/WheelParts.h"

namespace Tarvo::Lib {

namespace {

using WheelParts::RealDt;
using WheelParts::Show;
using WheelParts::SmoothDt;

// Degrees per frame, not per second: at 60 frames a second the slow-down ends once the speed is
// under 18 degrees a second, at 30 frames once it is under 9.
constexpr float kStill = 0.3f;

} // namespace

float Wheel::Angle() const { return WheelParts::DiscAngle(rainbow.get()); }

void Wheel::SetAngle(float degrees) { WheelParts::SetDiscAngle(rainbow.get(), degrees); }

// A positive turn goes the way of the wind-up, a negative one the way of the spin.
void Wheel::Turn(float degrees) { SetAngle(Angle() + degrees); }

std::string Wheel::SizeSuffix(int value) { return WheelGeometry::SizeSuffix(value); }

float Wheel::Diff(float a, float b) const { return WheelGeometry::Diff(a, b, unitAngle); }

void Wheel::Init(int resultValue, const std::vector<int>& amounts) {
    // The finish effect draws over the disc.
    if (engine::GameObject* effect = finishEffect.get()) {
        if (auto* r = effect->GetComponentInChildren<engine::Renderer>(true)) {
            r->SetSortingLayerName("top");
            r->sortingOrder = 3;
        }
    }
    // Runs to the end of the shorter list, so labels without an amount keep their old text.
    for (std::size_t i = 0; i < numbers.size() && i < amounts.size(); ++i)
        if (engine::Text* label = numbers[i].get()) label->SetText(SizeSuffix(amounts[i]));
    // Segment 5 at 18 degrees lies at 90.
    targetAngle = unitAngle * static_cast<float>(resultValue);
    stopPosition = targetAngle + engine::Engine::Get().random().Range(-10.0f, 3.0f);
    if (stopPosition < 0) stopPosition += 360.0f;
}

void Wheel::StartSpin() {
    // Started again while it turns, the spin starts over from where the disc is.
    if (spinCor_) StopCoroutine(spinCor_);
    // PointerRoutine loops for as long as the pointer exists, so an old one left running would
    // write the rotation alongside the new one.
    if (pointerCor) StopCoroutine(pointerCor);
    pointerCor = {};
    if (engine::Image* s = shadowSpin.get()) s->gameObject()->SetActive(true);
    StartCoroutine(FadeOutArrow());
    if (pointer) pointerCor = StartCoroutine(PointerRoutine());
    spinCor_ = StartCoroutine(SpinRoutine());
}

engine::Routine Wheel::SpinRoutine() {
    if (lightCor) StopCoroutine(lightCor);
    lightCor = StartCoroutine(LightRoutine());
    // Wind-up: from 0 the disc goes to 7.2 degrees (0.4 of an 18-degree segment) at 10 degrees a
    // second, in about 0.7 seconds. A disc resting at a larger angle skips this.
    while (Angle() < unitAngle * 0.4f) {
        Turn(10.0f * SmoothDt());
        co_await engine::NextFrame{};
    }
    // With the default values this is 3 seconds at 360 degrees a second, three full turns.
    for (float clock = 0; clock < wheelRevCount; clock += SmoothDt()) {
        Turn(-spinSpeed * SmoothDt());
        co_await engine::NextFrame{};
    }
    // The slow-down covers close to two full turns at the default speed, so it ends about where it
    // began. Full speed is therefore held until the disc is near its target; for a target of 90
    // the point compared is 82.8.
    while (Diff(Angle(), targetAngle - unitAngle * 0.4f) > unitAngle) {
        Turn(-spinSpeed * SmoothDt());
        co_await engine::NextFrame{};
    }
    float t = 0;
    // The speed falls evenly to zero at t = 4 whatever spinSpeed is, over a distance of about
    // twice spinSpeed: 720 degrees for 360. A speed that is no multiple of 180 moves the place
    // where the slow-down ends.
    const float slope = spinSpeed * 0.25f;
    for (;;) {
        const float dt = SmoothDt();
        t += dt;
        const float step = dt * (spinSpeed - t * slope);
        // Leaving here also keeps the step from turning negative after four seconds, which would
        // run the disc backwards.
        if (step < kStill) break;
        Turn(-step);
        co_await engine::NextFrame{};
    }
    if (shadowOther) StartCoroutine(FadeInShadow());
    // The disc settles onto the segment itself.
    co_await engine::NextFrame{};
    // Closes whatever gap the slow-down left, in one jump.
    SetAngle(targetAngle);

    if (pointerCor) StopCoroutine(pointerCor);
    pointerCor = {};
    if (engine::GameObject* effect = finishEffect.get()) {
        effect->SetActive(true);
        float length = 0;
        // Without an Animator the length stays 0 and the effect adds no delay of its own before
        // the popup.
        if (const auto* anim = effect->GetComponent<engine::Animator>())
            length = anim->GetCurrentAnimatorStateInfo(0).length;
        co_await engine::WaitForSeconds(length);
    }
    Show(resultPopup.get(), true);
    // The lights blink through the finish effect and would go on blinking if they were not stopped
    // here.
    if (lightCor) StopCoroutine(lightCor);
    lightCor = {};
    Show(finishEffect.get(), false);
}

engine::Routine Wheel::LightRoutine() {
    while (lightGroup1 && lightGroup2) {
        lightGroup1->SetActive(true);
        lightGroup2->SetActive(false);
        co_await engine::WaitForSeconds(lightBlinkTime);
        // A group may have been destroyed during the wait, so both are tested again before use.
        if (!lightGroup1 || !lightGroup2) break;
        lightGroup1->SetActive(false);
        lightGroup2->SetActive(true);
        co_await engine::WaitForSeconds(lightBlinkTime);
    }
}

engine::Routine Wheel::PointerRoutine() {
    bool passing = false;
    while (engine::Transform* p = pointer.get()) {
        // The place within the current segment, which makes the pointer repeat its movement from
        // segment to segment.
        const float a = std::fmod(Angle(), unitAngle);
        if (!passing) {
            if (a > 6 && a < 14) {
                p->SetLocalRotation(WheelGeometry::PointerWindUp(a));
            } else {
                p->SetLocalRotation(0);
                if (Angle() > 180) passing = true;
            }
        } else if (a > 3 && a < 11) {
            p->SetLocalRotation(WheelGeometry::PointerPass(a));
        } else {
            const float now = p->localRotation();
            // Outside the contact range the pointer drops back 5 degrees a frame: 12, 7, 2, then
            // just past zero, which fails the test and is set to 0.
            p->SetLocalRotation(now > 0 && now < 76 ? now - 5.0f : 0.0f);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Wheel::FadeOutArrow() {
    // The arrow and the whole-wheel shadow go together, in a tenth of a second.
    float alpha = 1;
    for (;;) {
        alpha -= 10.0f * RealDt();
        const float shown = std::max(alpha, 0.0f);
        if (engine::Image* a = arrow.get()) a->SetAlpha(shown);
        if (engine::Image* s = shadowAll.get()) s->SetAlpha(shown);
        if (alpha <= 0) break;
        co_await engine::NextFrame{};
    }
    if (engine::Image* a = arrow.get()) a->gameObject()->SetActive(false);
    if (engine::Image* s = shadowAll.get()) s->gameObject()->SetActive(false);
}

engine::Routine Wheel::FadeInShadow() {
    float alpha = 0;
    if (engine::Image* s = shadowOther.get()) {
        s->gameObject()->SetActive(true);
        s->SetColor({1, 1, 1, 0});
    }
    // The reference is read again after each frame, so the fade ends quietly if the image is
    // destroyed meanwhile.
    while (engine::Image* s = shadowOther.get()) {
        alpha = std::min(1.0f, alpha + RealDt());
        s->SetAlpha(alpha);
        if (alpha >= 1) break;
        co_await engine::NextFrame{};
    }
}

// The strings are the names the fields are registered under. targetAngle and stopPosition are left
// out because Init computes them.
void RegisterWheel(engine::ComponentRegistry& registry) {
    registry.Register<Wheel>("Wheel", [](engine::ComponentBuilder<Wheel>& b) {
        b.Field("rainbow", &Wheel::rainbow)
            .Field("arrow", &Wheel::arrow)
            .Field("numbers", &Wheel::numbers)
            .Field("shadowAll", &Wheel::shadowAll)
            .Field("shadowOther", &Wheel::shadowOther)
            .Field("shadowSpin", &Wheel::shadowSpin)
            .Field("pointer", &Wheel::pointer)
            .Field("lightGroup1", &Wheel::lightGroup1)
            .Field("lightGroup2", &Wheel::lightGroup2)
            .Field("finishEffect", &Wheel::finishEffect)
            .Field("resultPopup", &Wheel::resultPopup)
            .Field("wheelRevCount", &Wheel::wheelRevCount)
            .Field("lightBlinkTime", &Wheel::lightBlinkTime)
            .Field("unitAngle", &Wheel::unitAngle)
            .Field("spinSpeed", &Wheel::spinSpeed);
        b.Method("StartSpin", &Wheel::StartSpin);
    });
}

} // namespace Tarvo::Lib
